// Draws Halvex's pictures and icons and writes them into the assets folder:
// the main window's decorative pictures (baseline JFIF JPEGs written with libjpeg) at their
// design size and drawn anew at twice and three times it for sharp screens (name@2x.jpg,
// name@3x.jpg), the worked example at its size and twice it, the window icon and the
// application icons (PNG).
//
//   draw_pictures <assets folder>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>
#include <stdexcept>

#include <jpeglib.h>  // after <cstddef> and <cstdio>: it needs size_t and FILE

#include "example_picture.h"
#include "picture_fonts.h"

namespace {

// Writes a baseline JFIF JPEG of a picture drawn at `scale` screen pixels per design pixel:
// RGB in, YCbCr out, standard Huffman tables.
void SaveJpeg(const QImage& picture, const QString& path, int scale = 1) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.toStdString());
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // At the design size, fine quality and full-resolution colour (4:4:4): drawn edges and
    // small coloured text stay crisp. On sharp screens a pixel is too small to show what
    // stronger compression loses, and colour at half the resolution (4:2:0, libjpeg's
    // default) is still one sample per design pixel: far fewer bytes for the same look.
    const int quality = scale == 1 ? 92 : scale == 2 ? 85 : 80;
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; scale == 1 && c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.write_JFIF_header = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// A picture of width × height design pixels drawn at `scale` screen pixels each.
QImage Canvas(int width, int height, QColor top, QColor bottom, int scale) {
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, height * scale);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(image.rect(), sky);
    return image;
}

// A banknote seen from the front: tinted paper, guilloche rosettes, a portrait oval and its
// value in the corners. `visible` is the part of the note the window shows.
void DrawBanknote(QPainter& p, QRectF note, QColor tint, const QString& value,
                  const QString& caption) {
    p.save();
    QPainterPath outline;
    outline.addRoundedRect(note, 5, 5);
    QLinearGradient paper(note.topLeft(), note.bottomRight());
    paper.setColorAt(0, tint.lighter(175));
    paper.setColorAt(0.5, tint.lighter(140));
    paper.setColorAt(1, tint.lighter(165));
    p.fillPath(outline, paper);
    p.setClipPath(outline);

    // Guilloche: families of sine waves across the note.
    QPen wave(tint.darker(110), 0.6);
    p.setPen(wave);
    for (int k = 0; k < 9; ++k) {
        QPainterPath line;
        for (double x = note.left(); x <= note.right(); x += 1.5) {
            const double y = note.center().y() + (k - 4) * note.height() / 11 +
                             3.0 * std::sin((x - note.left()) / 7.0 + k * 0.8);
            if (x == note.left()) {
                line.moveTo(x, y);
            } else {
                line.lineTo(x, y);
            }
        }
        p.drawPath(line);
    }
    // Inner frame.
    p.setPen(QPen(tint.darker(160), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(note.adjusted(4, 4, -4, -4), 3, 3);

    // Portrait oval with a rosette behind it.
    const QPointF centre(note.left() + note.width() * 0.36, note.center().y());
    const double r = note.height() * 0.30;
    p.setPen(QPen(tint.darker(140), 0.7));
    for (int k = 0; k < 24; ++k) {
        p.save();
        p.translate(centre);
        p.rotate(k * 15);
        p.drawEllipse(QPointF(r * 0.55, 0), r * 0.55, r * 0.22);
        p.restore();
    }
    QRadialGradient portrait(centre, r);
    portrait.setColorAt(0, tint.lighter(190));
    portrait.setColorAt(1, tint.lighter(120));
    p.setBrush(portrait);
    p.setPen(QPen(tint.darker(170), 1.2));
    p.drawEllipse(centre, r * 0.72, r * 0.9);
    // A stylised head and shoulders.
    p.setBrush(tint.darker(150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(centre.x(), centre.y() - r * 0.25), r * 0.24, r * 0.3);
    QPainterPath shoulders;
    shoulders.moveTo(centre.x() - r * 0.55, centre.y() + r * 0.85);
    shoulders.quadTo(centre.x(), centre.y() - r * 0.05, centre.x() + r * 0.55,
                     centre.y() + r * 0.85);
    p.drawPath(shoulders);

    // Value in the corners and the caption.
    // Texts shrink until they fit beside the portrait.
    auto fitted = [](const QString& text, int pixels, double width) {
        QFont font = Font(pixels, true);
        while (pixels > 7 && QFontMetricsF(font).horizontalAdvance(text) > width)
            font = Font(--pixels, true);
        return font;
    };
    p.setPen(tint.darker(220));
    const double side = note.width() * 0.40;
    p.setFont(fitted(value, int(note.height() * 0.2), side));
    p.drawText(note.adjusted(8, 5, -8, -5), Qt::AlignTop | Qt::AlignRight, value);
    p.setFont(fitted(value, int(note.height() * 0.2), note.width() * 0.36 - r * 0.8 - 8));
    p.drawText(note.adjusted(8, 5, -8, -5), Qt::AlignBottom | Qt::AlignLeft, value);
    const QRectF right(note.left() + note.width() * 0.58, note.top(), side - 4, note.height());
    p.setFont(fitted(caption, int(note.height() * 0.13), right.width()));
    p.drawText(right, Qt::AlignCenter, caption);
    p.restore();
    p.setPen(QPen(tint.darker(200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(note, 5, 5);
}

// Bundles of banknotes: three stacks with paper bands, the front one fanned.
QImage Banknotes(int scale) {
    QImage image = Canvas(185, 138, QColor(250, 246, 232), QColor(222, 236, 214), scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor note(74, 150, 88);
    auto bundle = [&](QPointF at, double w, double h, int sheets) {
        for (int k = sheets; k >= 0; --k) {
            const QRectF r(at.x() + k * 0.6, at.y() + k * 1.6, w, h);
            p.setPen(QPen(note.darker(170), 0.8));
            p.setBrush(k == 0 ? note.lighter(125)
                              : (k % 2 ? note.lighter(150) : note.lighter(135)));
            p.drawRoundedRect(r, 3, 3);
        }
        const QRectF top(at.x(), at.y(), w, h);
        p.setPen(QPen(note.darker(150), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(top.adjusted(4, 4, -4, -4), 2, 2);
        p.setPen(note.darker(190));
        p.setFont(Font(11, true));
        p.drawText(top.adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignRight,
                   QStringLiteral("100"));
        p.drawText(top.adjusted(6, 4, -6, -4), Qt::AlignBottom | Qt::AlignLeft,
                   QStringLiteral("100"));
        p.setBrush(note.lighter(160));
        p.setPen(QPen(note.darker(160), 0.8));
        p.drawEllipse(top.center(), h * 0.26, h * 0.3);
        // The paper band.
        const QRectF band(top.center().x() - 9, top.top() - 1, 18, h + sheets * 1.6 + 2);
        QLinearGradient paper(band.topLeft(), band.topRight());
        paper.setColorAt(0, QColor(236, 206, 120));
        paper.setColorAt(0.5, QColor(252, 232, 160));
        paper.setColorAt(1, QColor(220, 186, 96));
        p.setPen(QPen(QColor(170, 130, 40), 0.8));
        p.setBrush(paper);
        p.drawRect(band);
        p.setPen(QColor(120, 84, 20));
        p.setFont(Font(8, true));
        p.drawText(band, Qt::AlignCenter, QStringLiteral("$"));
    };
    bundle(QPointF(12, 14), 92, 44, 9);
    bundle(QPointF(70, 38), 92, 44, 9);
    bundle(QPointF(26, 70), 92, 44, 9);
    // A few loose notes fanned at the right.
    for (int k = 0; k < 3; ++k) {
        p.save();
        p.translate(140, 112);
        p.rotate(-28 + k * 12);
        p.setPen(QPen(note.darker(170), 0.8));
        p.setBrush(note.lighter(135 + k * 8));
        p.drawRoundedRect(QRectF(-14, -34, 28, 50), 3, 3);
        p.restore();
    }
    return image;
}

// The word money with a rising arrow.
QImage MoneyArrow(int scale) {
    QImage image = Canvas(162, 129, QColor(255, 252, 238), QColor(232, 242, 226), scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // Faint chart grid.
    p.setPen(QPen(QColor(196, 214, 196), 1));
    for (int y = 20; y < 129; y += 18) p.drawLine(0, y, 162, y);
    for (int x = 10; x < 162; x += 22) p.drawLine(x, 0, x, 129);
    // The arrow climbing from lower left to upper right (inside the visible 141 columns).
    QPainterPath arrow;
    const QPointF points[] = {{8, 112}, {34, 92}, {52, 100}, {78, 66}, {96, 74}, {120, 30}};
    arrow.moveTo(points[0]);
    for (size_t k = 1; k < std::size(points); ++k) arrow.lineTo(points[k]);
    p.setPen(QPen(QColor(200, 40, 30), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arrow);
    QPolygonF head;
    head << QPointF(132, 8) << QPointF(108, 22) << QPointF(128, 38);
    p.setBrush(QColor(200, 40, 30));
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
    // The word, with a soft shadow.
    QFont font = Font(33, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    p.setFont(font);
    const QRectF word(0, 70, 141, 44);
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(word.translated(2, 2), Qt::AlignCenter, QStringLiteral("MONEY"));
    p.setPen(QColor(0, 110, 40));
    p.drawText(word, Qt::AlignCenter, QStringLiteral("MONEY"));
    return image;
}

// A burlap money bag tied at the neck, with a dollar sign.
QImage MoneyBag(int scale) {
    QImage image = Canvas(111, 101, QColor(252, 248, 236), QColor(230, 240, 224), scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // Shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(52, 93), 36, 5);
    // Body.
    QPainterPath body;
    body.moveTo(40, 30);
    body.cubicTo(10, 44, 8, 92, 52, 92);
    body.cubicTo(96, 92, 94, 44, 64, 30);
    body.closeSubpath();
    QRadialGradient cloth(QPointF(42, 52), 48);
    cloth.setColorAt(0, QColor(232, 200, 140));
    cloth.setColorAt(1, QColor(168, 124, 62));
    p.setBrush(cloth);
    p.setPen(QPen(QColor(110, 76, 30), 1.4));
    p.drawPath(body);
    // Neck and the flared top.
    QPainterPath top;
    top.moveTo(40, 30);
    top.lineTo(30, 12);
    top.quadTo(52, 20, 74, 12);
    top.lineTo(64, 30);
    top.closeSubpath();
    p.setBrush(QColor(214, 176, 112));
    p.drawPath(top);
    p.setPen(QPen(QColor(120, 60, 20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 30), QPointF(66, 30));
    // Dollar sign.
    p.setPen(QColor(0, 100, 30));
    p.setFont(Font(34, true));
    p.drawText(QRectF(20, 38, 64, 50), Qt::AlignCenter, QStringLiteral("$"));
    return image;
}

QImage Note(int width, int height, QColor tint, const QString& value, const QString& caption,
            QSizeF visible, int scale) {
    QImage image = Canvas(width, height, QColor(250, 248, 240), QColor(232, 240, 228), scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBanknote(p, QRectF(3, 3, visible.width() - 7, visible.height() - 7), tint, value, caption);
    return image;
}

// The icon: a green tile with rising candles and an upward arrow. The window icon and the
// touch icon fill their square (iPhones and iPads round it themselves); the desktop icons
// round the tile's corners on a transparent ground; the maskable one fills its square and
// keeps the drawing within the middle circle that every mask leaves (80 % across).
enum class IconShape { Square, Rounded, Maskable };

QImage Icon(int size, IconShape shape) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 144.0, size / 144.0);
    QLinearGradient tile(0, 0, 0, 144);
    tile.setColorAt(0, QColor(46, 160, 82));
    tile.setColorAt(1, QColor(12, 96, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    if (shape == IconShape::Rounded) {
        p.drawRoundedRect(QRectF(6, 6, 132, 132), 26, 26);
    } else {
        p.drawRect(QRectF(0, 0, 144, 144));
    }
    if (shape == IconShape::Maskable) {
        p.translate(72, 72);
        p.scale(0.8, 0.8);
        p.translate(-72, -72);
    }
    // Candles, left out where the icon is too small to tell them apart.
    const bool small = size <= 24;
    struct Candle {
        double x, open, close, high, low;
    };
    const Candle candles[] = {
        {34, 100, 84, 76, 108}, {58, 88, 70, 62, 96}, {82, 76, 58, 48, 84}, {106, 62, 38, 30, 70}};
    for (const auto& c : small ? std::span<const Candle>() : std::span<const Candle>(candles)) {
        p.setPen(QPen(QColor(230, 255, 236), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x, c.high), QPointF(c.x, c.low));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 255, 250));
        p.drawRoundedRect(QRectF(c.x - 8, c.close, 16, c.open - c.close), 3, 3);
    }
    // The gold arrow over them.
    p.setPen(
        QPen(QColor(255, 204, 51), small ? 16 : 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(24, 120), QPointF(104, 40));
    QPolygonF head;
    head << QPointF(120, 24) << QPointF(84, 34) << QPointF(110, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 204, 51));
    p.drawPolygon(head);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures <assets folder>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    try {
        LoadPictureFonts();
        for (int scale : {1, 2, 3}) {
            const QString at = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
            const auto save = [&](const QImage& picture, const QString& name) {
                SaveJpeg(picture, assets.filePath(name + at + QStringLiteral(".jpg")), scale);
            };
            save(Banknotes(scale), QStringLiteral("banknotes"));
            save(MoneyArrow(scale), QStringLiteral("money-arrow"));
            save(MoneyBag(scale), QStringLiteral("money-bag"));
            save(Note(162, 80, QColor(120, 150, 200), QStringLiteral("1 000 000"),
                      QStringLiteral("ONE MILLION"), QSizeF(162, 77), scale),
                 QStringLiteral("million-note"));
            save(Note(179, 93, QColor(150, 110, 170), QStringLiteral("500"),
                      QStringLiteral("FIVE HUNDRED"), QSizeF(179, 93), scale),
                 QStringLiteral("note-500"));
            save(Note(171, 92, QColor(210, 150, 60), QStringLiteral("200"),
                      QStringLiteral("TWO HUNDRED"), QSizeF(169, 88), scale),
                 QStringLiteral("note-200"));
        }
        SaveJpeg(ExamplePicture(), assets.filePath("example.jpg"));
        SaveJpeg(ExamplePicture(2), assets.filePath("example@2x.jpg"), 2);
        // The Windows title-bar icon is a 24-bit picture, read by the program's own JPEG decoder.
        SaveJpeg(Icon(144, IconShape::Square), assets.filePath("window-icon.jpg"));
        QDir().mkpath(assets.filePath("icons"));
        for (int size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
            Icon(size, IconShape::Rounded)
                .save(assets.filePath(QStringLiteral("icons/halvex-%1.png").arg(size)));
        }
        Icon(180, IconShape::Square).save(assets.filePath("icons/halvex-touch-180.png"));
        Icon(512, IconShape::Maskable).save(assets.filePath("icons/halvex-maskable-512.png"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
