// Writes a window design (.ui) as C++ tables of the shape design_data.h gives, so that a front
// end without Qt builds the same window from the same design; and, for the Qt front end, a base
// class with a slot for every handler the design binds by name.
//   design_table <design.ui> <tables.h> [<qt-handlers.h>]
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {

// A font as one widget sets it. An empty family or an unset optional means that the widget leaves
// that part to the window, which FontText resolves.
struct Font {
    QString family;
    std::optional<bool> bold;
    std::optional<int> pixels;
};

// While `set` is false the channels carry no meaning, and ColourText writes them as zeros.
struct Colour {
    bool set = false;
    int red = 0, green = 0, blue = 0;
};

// One row of kControls in the making. `kind` is the name of a Kind enumerator in design_data.h,
// the position is already relative to the window, and the colour has its fallback applied; the
// font gets its own only when FontText writes it.
struct Control {
    QString kind, name, text, picture, accessibleName, accessibleDescription;
    int x = 0, y = 0, width = 0, height = 0;
    Font font;
    Colour colour;
};

// Returns the element inside the property, such as its string or rect, not the property itself.
// Only direct children are searched, so a nested widget's property is not mistaken for this one's.
// A missing property gives a null element, whose text and children are empty in turn, so callers
// can chain calls without checking.
QDomElement Property(const QDomElement& widget, const QString& name) {
    for (QDomElement p = widget.firstChildElement(QStringLiteral("property")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("property"))) {
        if (p.attribute(QStringLiteral("name")) == name) return p.firstChildElement();
    }
    return {};
}

// A missing property and an empty one both give "".
QString Text(const QDomElement& widget, const QString& name) {
    return Property(widget, name).text();
}

// Family and weight come from the `font` property, the size from a separate `fontPixelSize`
// property.
Font FontOf(const QDomElement& widget) {
    Font font;
    const QDomElement f = Property(widget, QStringLiteral("font"));
    font.family = f.firstChildElement(QStringLiteral("family")).text();
    const QDomElement bold = f.firstChildElement(QStringLiteral("bold"));
    // An explicit false is stored too, so that a control can be regular in a window whose font is
    // bold.
    if (!bold.isNull()) font.bold = bold.text() == QLatin1String("true");
    const QDomElement pixels = Property(widget, QStringLiteral("fontPixelSize"));
    if (!pixels.isNull()) font.pixels = pixels.text().toInt();
    return font;
}

// The colour of a palette role in the active group, if the widget sets it.
Colour ColourOf(const QDomElement& widget, const QString& role) {
    const QDomElement active =
        Property(widget, QStringLiteral("palette")).firstChildElement(QStringLiteral("active"));
    for (QDomElement r = active.firstChildElement(QStringLiteral("colorrole")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("colorrole"))) {
        if (r.attribute(QStringLiteral("role")) != role) continue;
        // The role's first child is its brush, which holds the colour element. A channel that is
        // missing reads as 0.
        const QDomElement c = r.firstChildElement().firstChildElement(QStringLiteral("color"));
        return {true, c.firstChildElement(QStringLiteral("red")).text().toInt(),
                c.firstChildElement(QStringLiteral("green")).text().toInt(),
                c.firstChildElement(QStringLiteral("blue")).text().toInt()};
    }
    return {};
}

// Writes a raw string literal, so that quotes, backslashes and line breaks in a caption need no
// escaping. The text must not contain the closing sequence )~" itself.
QString Quoted(const QString& text) {
    return QStringLiteral("R\"~(%1)~\"").arg(text);
}

// Each part falls back by itself: a control that sets only bold to false, in a window with bold
// Tahoma at 13 pixels, gets Tahoma, false, 13. Where the window lacks a value too, the weight
// becomes false and the size 0.
QString FontText(const Font& font, const Font& window) {
    return QStringLiteral("{%1, %2, %3}")
        .arg(Quoted(font.family.isEmpty() ? window.family : font.family))
        .arg(font.bold.value_or(window.bold.value_or(false)) ? "true" : "false")
        .arg(font.pixels.value_or(window.pixels.value_or(0)));
}

QString ColourText(const Colour& c) {
    return c.set ? QStringLiteral("{true, %1, %2, %3}").arg(c.red).arg(c.green).arg(c.blue)
                 : QStringLiteral("{false, 0, 0, 0}");
}

// The palette role that colours a control's text, and the kind it is built as.
struct ClassInfo {
    const char* kind;
    const char* role;
};
// The kinds must be spelt as the enumerators of Kind in design_data.h, as main writes them behind
// "Kind::". A class without an entry here gets no row in the tables; Collect takes it for a
// container. A new kind of control therefore needs its line here as well as its enumerator.
std::optional<ClassInfo> InfoOf(const QString& cls) {
    if (cls == QLatin1String("QLabel")) return ClassInfo{"Label", "WindowText"};
    if (cls == QLatin1String("QLineEdit")) return ClassInfo{"Field", "Text"};
    if (cls == QLatin1String("TResultEdit")) return ClassInfo{"ResultField", "Text"};
    if (cls == QLatin1String("QPushButton")) return ClassInfo{"Button", "ButtonText"};
    if (cls == QLatin1String("TImage")) return ClassInfo{"Picture", "WindowText"};
    return std::nullopt;
}

// Collects the controls below a widget in design order, placed in the window's client area;
// containers (scroll areas, plain widgets) only shift their children.
void Collect(const QDomElement& parent, int dx, int dy, const QDomElement& window,
             QList<Control>& controls) {
    for (QDomElement w = parent.firstChildElement(); !w.isNull(); w = w.nextSiblingElement()) {
        // Layouts and their items only wrap widgets, so the offset passes through them unchanged.
        if (w.tagName() == QLatin1String("layout") || w.tagName() == QLatin1String("item")) {
            Collect(w, dx, dy, window, controls);
            continue;
        }
        if (w.tagName() != QLatin1String("widget")) continue;
        const QDomElement rect = Property(w, QStringLiteral("geometry"));
        // Geometry is relative to the parent widget: a field at x = 10 in a container at x = 20 of
        // the window lands at 30.
        const int x = dx + rect.firstChildElement(QStringLiteral("x")).text().toInt();
        const int y = dy + rect.firstChildElement(QStringLiteral("y")).text().toInt();
        const auto info = InfoOf(w.attribute(QStringLiteral("class")));
        if (!info) {
            // The container's own position becomes the offset of its children. Widgets inside a
            // recognised control, by contrast, are not visited.
            Collect(w, x, y, window, controls);
            continue;
        }
        Control c;
        c.kind = QString::fromLatin1(info->kind);
        c.name = w.attribute(QStringLiteral("name"));
        c.x = x;
        c.y = y;
        c.width = rect.firstChildElement(QStringLiteral("width")).text().toInt();
        c.height = rect.firstChildElement(QStringLiteral("height")).text().toInt();
        c.text = Text(w, QStringLiteral("text"));
        c.font = FontOf(w);
        c.colour = ColourOf(w, QString::fromLatin1(info->role));
        // The fallback looks up the same role in the window's palette: a button takes the window's
        // ButtonText, not its WindowText. If that is absent too, the colour stays unset, which
        // stands for the desktop's.
        if (!c.colour.set) c.colour = ColourOf(window, QString::fromLatin1(info->role));
        // Drops the folders of the design's path, as the tables name a picture by its file in
        // assets/.
        c.picture = QFileInfo(Text(w, QStringLiteral("picture"))).fileName();
        c.accessibleName = Text(w, QStringLiteral("accessibleName"));
        c.accessibleDescription = Text(w, QStringLiteral("accessibleDescription"));
        controls.append(c);
    }
}

// A base class for the Qt window: a slot for every handler the design binds a control's signal
// to, which hands the control's name to Handle. uic connects the slots by name, and a slot
// that is missing would only be a warning at run time; generated, none can be missing.
QString QtHandlers(const QString& cls, const QDomElement& window, const QDomElement& connections,
                   const QString& file) {
    const QString form = window.attribute(QStringLiteral("name"));
    QString out;
    QTextStream s(&out);
    s << "// Generated from " << QFileInfo(file).fileName()
      << " by design_table: change the design, not this file.\n"
      << "#pragma once\n\n#include <QWidget>\n#include <string_view>\n\n"
      << "class " << cls << "Handlers : public QWidget {\n    Q_OBJECT\n\n  public:\n"
      << "    using QWidget::QWidget;\n\n  protected:\n"
      << "    // What a control's bound signal does; every slot below calls it.\n"
      << "    virtual void Handle(std::string_view control) = 0;\n\n  public Q_SLOTS:\n";
    for (QDomElement c = connections.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        // Slots of other controls exist already; only those of the window itself have to be
        // declared here.
        if (c.firstChildElement(QStringLiteral("receiver")).text() != form) continue;
        QString slot = c.firstChildElement(QStringLiteral("slot")).text();
        // Exactly two characters go, so a slot bound to the window has to be written without
        // parameters.
        slot.chop(2);  // "()"
        // The sender's name is fixed in the slot's body, which is why AmbiguousConnection allows a
        // window slot one sender only.
        s << "    void " << slot << "() { Handle(\""
          << c.firstChildElement(QStringLiteral("sender")).text() << "\"); }\n";
    }
    s << "};\n";
    return out;
}

// Where two connections share a control's signal, uic connects both slots while the tables
// name one; where two controls share a handler of the window, its generated slot names one.
// Either is refused, so that every front end reads the design as Qt does. "" where there is
// none.
QString AmbiguousConnection(const QDomElement& connections, const QString& form) {
    // Both lists hold "object.member" keys of the connections passed so far, so the later one of a
    // clashing pair is reported.
    QStringList signalsSeen, slotsSeen;
    for (QDomElement c = connections.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const auto part = [&](const char* name) {
            return c.firstChildElement(QString::fromLatin1(name)).text();
        };
        const QString signal = part("sender") + QLatin1Char('.') + part("signal");
        const QString slot = part("receiver") + QLatin1Char('.') + part("slot");
        // Applies to every receiver, since ConnectionOf returns the first match and would pass
        // over a second.
        if (signalsSeen.contains(signal))
            return QStringLiteral("%1 is connected twice; bind each signal to one slot")
                .arg(signal);
        // Limited to the window's slots: a slot of another control may have several senders, as no
        // code is generated for it.
        if (part("receiver") == form && slotsSeen.contains(slot))
            return QStringLiteral("%1 is bound from two senders; give each its own slot").arg(slot);
        signalsSeen.append(signal);
        slotsSeen.append(slot);
    }
    return {};
}

// Replaces what the file held. The path is in the local 8-bit encoding, as argv gives it, while
// the content is UTF-8. A failure is reported here, so callers only have to return their exit
// code.
bool Write(const char* path, const QString& text) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "design_table: cannot write %s\n", path);
        return false;
    }
    return true;
}

}  // namespace

// Builds the tables in memory, refuses ambiguous connections, and only then writes: tables first,
// then the JSON, then the Qt handlers if a third path is given. A design that is refused thus
// leaves earlier output untouched, while a failed write leaves the files written before it in
// place. Exit code 2 means wrong usage, 1 a design that cannot be used or a file that cannot be
// written.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: design_table <design.ui> <tables.h> [<qt-handlers.h>]\n"
                     "(the design for scripts goes beside <tables.h>, as .json)\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QDomDocument document;
    if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in)) {
        std::fprintf(stderr, "design_table: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDomElement ui = document.documentElement();
    const QString cls = ui.firstChildElement(QStringLiteral("class")).text();
    const QDomElement window = ui.firstChildElement(QStringLiteral("widget"));
    const Font windowFont = FontOf(window);
    const QDomElement rect = Property(window, QStringLiteral("geometry"));
    QList<Control> controls;
    // Starts at 0, 0 and not at the window's own x and y, which would shift every control out of
    // client coordinates.
    Collect(window, 0, 0, window, controls);

    QString out;
    QTextStream s(&out);
    s << "// Generated from " << QFileInfo(in.fileName()).fileName()
      << " by design_table: change the design, not this file.\n"
      << "#pragma once\n\n#include \"design_data.h\"\n\nnamespace design::" << cls << " {\n\n";
    // The values follow the field order of Window in design_data.h. The window's font is passed as
    // its own fallback, so what it lacks gets FontText's defaults.
    s << "inline constexpr Window kWindow = {"
      << Quoted(Text(window, QStringLiteral("windowTitle"))) << ", "
      << rect.firstChildElement(QStringLiteral("width")).text() << ", "
      << rect.firstChildElement(QStringLiteral("height")).text() << ", "
      << FontText(windowFont, windowFont) << ", "
      << ColourText(ColourOf(window, QStringLiteral("WindowText"))) << ", "
      << ColourText(ColourOf(window, QStringLiteral("Window"))) << "};\n\n";
    s << "// In design order, which is also the stacking order.\n"
      << "inline constexpr Control kControls[] = {\n";
    // The braces are filled by position, so this order has to match the fields of Control in
    // design_data.h; a change there needs the same change here.
    for (const Control& c : controls) {
        s << "    {Kind::" << c.kind << ", " << Quoted(c.name) << ", " << c.x << ", " << c.y << ", "
          << c.width << ", " << c.height << ", " << Quoted(c.text) << ", "
          << FontText(c.font, windowFont) << ", " << ColourText(c.colour) << ", "
          << Quoted(c.picture) << ", " << Quoted(c.accessibleName) << ", "
          << Quoted(c.accessibleDescription) << "},\n";
    }
    s << "};\n\ninline constexpr const char* kTabOrder[] = {";
    const QDomElement tabstops = ui.firstChildElement(QStringLiteral("tabstops"));
    for (QDomElement t = tabstops.firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
        s << Quoted(t.text()) << ", ";
    // The closing nullptr also keeps the array from being empty, which C++ does not allow, when
    // the design has no tab stops.
    s << "nullptr};\n\ninline constexpr Connection kConnections[] = {\n";
    const QDomElement connections = ui.firstChildElement(QStringLiteral("connections"));
    if (const QString ambiguous =
            AmbiguousConnection(connections, window.attribute(QStringLiteral("name")));
        !ambiguous.isEmpty()) {
        std::fprintf(stderr, "design_table: %s: %s\n", argv[1], qPrintable(ambiguous));
        return 1;
    }
    for (QDomElement c = connections.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        s << "    {";
        // In the field order of Connection.
        for (const char* part : {"sender", "signal", "receiver", "slot"})
            s << Quoted(c.firstChildElement(QString::fromLatin1(part)).text()) << ", ";
        s << "},\n";
    }
    // The row of nulls is the end mark at which ConnectionOf stops; without it the search would
    // run off the array.
    s << "    {nullptr, nullptr, nullptr, nullptr}};\n\n}  // namespace design::" << cls << "\n";

    if (!Write(argv[2], out)) return 1;
    // The same design for the scripts (the page's tests, the screenshots' typing), beside the
    // tables: the controls' places in the window and the tab order.
    QJsonArray placed, tabOrder;
    for (const Control& c : controls) {
        // Positions are those of the tables, with container offsets already added.
        placed.append(QJsonObject{{QStringLiteral("name"), c.name},
                                  {QStringLiteral("kind"), c.kind},
                                  {QStringLiteral("x"), c.x},
                                  {QStringLiteral("y"), c.y},
                                  {QStringLiteral("width"), c.width},
                                  {QStringLiteral("height"), c.height}});
    }
    for (QDomElement t = tabstops.firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
        tabOrder.append(t.text());
    const QJsonObject design{{QStringLiteral("controls"), placed},
                             {QStringLiteral("tabOrder"), tabOrder}};
    QString json = QString::fromLocal8Bit(argv[2]);
    // Replaces the last two characters, so the tables' path has to end in ".h": Unit38_design.h
    // gives Unit38_design.json.
    json.replace(json.size() - 2, 2, QStringLiteral(".json"));
    if (!Write(json.toLocal8Bit().constData(),
               QString::fromUtf8(QJsonDocument(design).toJson(QJsonDocument::Indented))))
        return 1;
    if (argc == 4 && !Write(argv[3], QtHandlers(cls, window, connections, in.fileName()))) return 1;
    return 0;
}
