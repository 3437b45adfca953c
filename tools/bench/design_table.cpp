// Writes the labels, fields and buttons of a window design (.ui) as a C++ table, so that the
// start-up yardstick builds the same controls without reading the design at run time.
//   design_table <design.ui> <output.h>
#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>

// Reads the design as a stream and holds one control at a time: a widget's start sets its kind,
// the elements after it fill in its rectangle and text, and flush turns it into a table row. A
// control is complete only when the next widget starts or the reading ends. The table is gathered
// in memory and written in one go at the end.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: design_table <design.ui> <output.h>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    // The output is opened, and so emptied, only after the input has opened; an unreadable design
    // leaves an existing table untouched.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "design_table: cannot open the files\n");
        return 1;
    }
    QXmlStreamReader design(&in);
    QByteArray table =
        "// Generated from the window design by design_table.\n"
        "struct DesignControl {\n    const char* kind;\n    int x, y, width, height;\n"
        "    const char* text;\n};\ninline constexpr DesignControl kControls[] = {\n";
    QString kind, text;
    int rect[4] = {};
    // Does nothing while no control is pending, which is how widgets of other classes are left
    // out. The text is filled in last, so a "%1" inside it is not taken for a placeholder.
    auto flush = [&] {
        if (kind.isEmpty()) return;
        table += QStringLiteral("    {\"%1\", %2, %3, %4, %5, R\"(%6)\"},\n")
                     .arg(kind)
                     .arg(rect[0])
                     .arg(rect[1])
                     .arg(rect[2])
                     .arg(rect[3])
                     .arg(text)
                     .toUtf8();
        kind.clear();
        text.clear();
    };
    while (!design.atEnd()) {
        if (design.readNext() != QXmlStreamReader::StartElement) continue;
        const auto element = design.name();
        if (element == QLatin1String("widget")) {
            flush();
            const auto cls = design.attributes().value(QLatin1String("class"));
            if (cls == QLatin1String("QLabel")) kind = QStringLiteral("label");
            if (cls == QLatin1String("QLineEdit") || cls == QLatin1String("TResultEdit"))
                kind = QStringLiteral("field");
            if (cls == QLatin1String("QPushButton")) kind = QStringLiteral("button");
        } else if (!kind.isEmpty() && element == QLatin1String("rect")) {
            // Takes the four children by position, not by name, so it relies on the design listing
            // x, y, width and height in that order.
            for (int& v : rect) {
                design.readNextStartElement();
                v = design.readElementText().toInt();
            }
        } else if (!kind.isEmpty() && element == QLatin1String("property") &&
                   design.attributes().value(QLatin1String("name")) == QLatin1String("text")) {
            // Steps from the property to the element inside it, which holds the text.
            design.readNextStartElement();
            text = design.readElementText();
        } else if (element == QLatin1String("connections")) {
            break;
        }
    }
    // No widget start follows the last control, so it is still pending here.
    flush();
    table += "};\n";
    out.write(table);
    // Malformed XML also ends the loop, and the rows read until then are already written, so a
    // caller must go by the exit status.
    return design.hasError() ? 1 : 0;
}
