// Pictures: JPEGs decoded with libjpeg, ahead of need where possible, and the picture control
// that shows one at its top-left corner, clipped to its bounds: unscaled on a screen at 1x, and
// on a scaled screen the picture drawn at twice the size (name@2x.jpg), or from 2.5x at three
// times it (name@3x.jpg), scaled smoothly where the factor is not the drawing's.
#pragma once

#include <QImage>
#include <QWidget>
#include <map>

// Decodes a JPEG with libjpeg; throws std::runtime_error saying why when it cannot.
QImage DecodeJpeg(const QByteArray& data);
// Reads and decodes a JPEG resource, once per run; throws std::runtime_error naming it when it
// cannot.
QImage LoadJpeg(const QString& resource);
// Starts decoding the resources on a thread of its own, which needs no application object;
// LoadJpeg then waits for them instead of decoding them itself.
void StartDecodingJpegs(const QStringList& resources);

class TImage : public QWidget {
    Q_OBJECT
    // The picture's resource path, set from the window design.
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

  public:
    explicit TImage(QWidget* parent = nullptr);

    QString picture() const { return path_; }
    // Loads the picture with LoadJpeg.
    void setPicture(const QString& path);
    const QImage& image() const { return image_; }
    // The picture for a screen scaled by `ratio` (above 1): the one drawn at three times the
    // size from 2.5, else the one drawn at twice it, or, where there is none, the picture itself.
    const QImage& sharpImage(qreal ratio);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString path_;
    QImage image_;
    std::map<int, QImage> sharp_;  // by scale, read on the first paint on a screen of it
};
