// Pictures: JPEGs decoded with libjpeg, ahead of need where possible, and the picture control
// that shows one unscaled at its top-left corner, clipped to its bounds.
#pragma once

#include <QImage>
#include <QWidget>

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

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString path_;
    QImage image_;
};
