// The pictures: decoded ahead, shown unscaled and clipped, drawn for scaled screens, broken ones a
// clear error.
#include <QFile>
#include <cmath>

#include "MainWindowTest.h"
#include "Pictures.h"

class PicturesTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    // At 1x each picture shows pixel for pixel, clipped to its place; at 2x and 3x the picture
    // drawn at that scale shows pixel for pixel.
    void picturesShowUnscaledAndClipped() {
        QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB888);
        const int scale = int(shot.devicePixelRatio());
        shot.setDevicePixelRatio(1);
        for (TImage* image : w->findChildren<TImage*>()) {
            const QImage& picture = scale == 1 ? image->image() : image->sharpImage(scale);
            QVERIFY2(!picture.isNull(), qPrintable(image->objectName()));
            QCOMPARE(picture.size(), image->image().size() * scale);
            const QRect shown = image->rect() & image->image().rect();
            const QRect onScreen(shown.translated(image->pos()).topLeft() * scale,
                                 shown.size() * scale);
            const QImage expected =
                picture.copy(QRect(shown.topLeft() * scale, shown.size() * scale))
                    .convertToFormat(QImage::Format_RGB888);
            QVERIFY2(shot.copy(onScreen) == expected, qPrintable(image->objectName()));
        }
        QCOMPARE(w->Image1->picture(), w->Image4->picture());
    }

    void brokenPictureIsAClearError() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeJpeg(QByteArray("not a picture")));
        TImage image;
        try {
            image.setPicture(QStringLiteral(":/assets/missing.jpg"));
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("missing.jpg"));
        }
        QFile good(QStringLiteral(":/assets/money-bag.jpg"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray damaged = good.readAll();
        damaged.truncate(200);
        damaged[2] = '\x00';
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeJpeg(damaged));
    }

    // The main window's pictures are decoded on another thread while the application starts.
    void picturesDecodedAheadAreTheSameAndFailTheSame() {
        const QList<TImage*> images = w->findChildren<TImage*>();
        QCOMPARE(images.size(), 7);
        for (const TImage* image : images) {
            QFile file(image->picture());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(image->image(), DecodeJpeg(file.readAll()));
        }
        StartDecodingJpegs({QStringLiteral(":/assets/absent.jpg")});
        try {
            LoadJpeg(QStringLiteral(":/assets/absent.jpg"));
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("absent.jpg"));
        }
    }

    // On a scaled screen no picture is its 1x picture enlarged: each shows the picture drawn at
    // twice the size (three times from 2.5x), pixel for pixel at 2x and 3x and scaled smoothly
    // at 1.5x, where the drawing comes nearer to it than to the 1x picture.
    void scaledScreensShowPicturesDrawnForThem() {
        const qreal scale = w->devicePixelRatioF();
        if (scale <= 1) QSKIP("runs with QT_SCALE_FACTOR=1.5 and 2");
        for (TImage* image : w->findChildren<TImage*>()) {
            const QImage sharp = image->sharpImage(scale).convertToFormat(QImage::Format_RGB888);
            const QImage doubled =
                image->image()
                    .convertToFormat(QImage::Format_RGB888)
                    .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QVERIFY2(sharp != doubled, qPrintable(image->objectName()));
            QImage shot = image->grab().toImage().convertToFormat(QImage::Format_RGB888);
            shot.setDevicePixelRatio(1);
            // How far the shot is, on average per pixel, from a picture scaled smoothly onto
            // the picture's place on this screen.
            const QSize onScreen = (QSizeF(image->image().size()) * scale).toSize();
            const auto distance = [&](const QImage& picture) {
                const QImage scaled =
                    picture.convertToFormat(QImage::Format_RGB888)
                        .scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const QSize common = shot.size().boundedTo(scaled.size());
                qint64 sum = 0;
                for (int y = 0; y < common.height(); ++y) {
                    for (int x = 0; x < common.width(); ++x) {
                        const QRgb a = shot.pixel(x, y), b = scaled.pixel(x, y);
                        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                               std::abs(qBlue(a) - qBlue(b));
                    }
                }
                return double(sum) / (common.width() * common.height());
            };
            if (scale == 2 || scale == 3) {
                const QRect shown(QPoint(0, 0), shot.size().boundedTo(sharp.size()));
                QVERIFY2(shot.copy(shown) == sharp.copy(shown), qPrintable(image->objectName()));
                continue;
            }
            const double fromSharp = distance(sharp), fromOne = distance(image->image());
            qInfo("%s at %gx: %.1f from the 2x picture, %.1f from the 1x one",
                  qPrintable(image->objectName()), scale, fromSharp, fromOne);
            QVERIFY2(fromSharp < fromOne, qPrintable(QStringLiteral("%1: %2 against %3")
                                                         .arg(image->objectName())
                                                         .arg(fromSharp)
                                                         .arg(fromOne)));
        }
    }
};

HALVEX_WINDOW_TEST_MAIN(PicturesTest)
#include "Pictures_test.moc"
