"""worked_examples.txt for the Python tests and tools: each worked example as (button,
[(field, text typed), ...], result field, result shown)."""
import os

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "worked_examples.txt")


def read():
    examples = []
    with open(FIXTURE, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            button, *fields = line.split()
            pairs = [tuple(field.split("=", 1)) for field in fields]
            examples.append((button, pairs[:-1], *pairs[-1]))
    return examples
