"""The main window's design as design_table writes it for scripts, beside its C++ tables
(Unit38_design.json in a build's design/generated folder): each control's place in the window,
and the tab order. The .ui file itself is read by uic and design_table alone."""
import json
import os

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def read():
    """The design: the file $HALVEX_DESIGN_JSON names, else the one of the build folder `build`."""
    path = os.environ.get("HALVEX_DESIGN_JSON") or os.path.join(
        SOURCE, "build", "design", "generated", "Unit38_design.json")
    with open(path, encoding="utf-8") as file:
        return json.load(file)
