// Pictures: JPEG decoding and the picture control.
#include "Pictures.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QResource>
#include <QSysInfo>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <future>
#include <stdexcept>
#include <utility>
#include <vector>

#include <jpeglib.h>  // after <cstddef> and <cstdio>: it needs size_t and FILE

#include "HelperThread.h"
#include "design_data.h"
#include "texts.h"
#include "utf.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; it jumps back here.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void IgnoreJpegWarning(j_common_ptr, int) {}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnJpegError;
    errors.pub.emit_message = IgnoreJpegWarning;
    // Only plain data lives across the jump: the image is created after the last setjmp return.
    QImage* volatile image = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        throw std::runtime_error(errors.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Decoded straight into the 32-bit layout windows are drawn in, so that painting copies
    // the pixels without converting them (libjpeg-turbo's extended colour spaces, alpha 255).
    info.out_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    image = new QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                       QImage::Format_RGB32);
    if (image->isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "%s",
                      halvex::ToUtf8(halvex::texts::kNoMemory).c_str());
        std::longjmp(errors.jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = std::move(*image);
    delete image;
    return result;
}

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

namespace {

[[noreturn]] void Fail(const std::u16string& message) {
    throw std::runtime_error(halvex::ToUtf8(message));
}

// Safe on any thread, even before the application object: the resource is read without Qt
// objects, and in the C locale, not the system's, which the main thread may be setting up.
QImage ReadJpeg(const QString& resource) {
    const QResource file(resource, QLocale::c());
    if (!file.isValid()) Fail(halvex::texts::PictureMissing(resource.toStdU16String()));
    try {
        return DecodeJpeg(file.uncompressedData());
    } catch (const std::runtime_error& e) {
        Fail(halvex::texts::PictureUnreadable(resource.toStdU16String(),
                                              halvex::FromUtf8(e.what())));
    }
}

// Decodes a picture into the promise of it, failure included.
void Decode(const QString& resource, std::promise<QImage>& picture) {
    try {
        picture.set_value(ReadJpeg(resource));
    } catch (...) {
        picture.set_exception(std::current_exception());
    }
}

// Every picture asked for, decoded or being decoded; used on the main thread only. A picture
// shown twice (the money bag) is decoded once; the copies share its pixels.
QHash<QString, std::shared_future<QImage>>& Pictures() {
    static QHash<QString, std::shared_future<QImage>> pictures;
    return pictures;
}

// The thread decoding pictures ahead; at exit its future waits for it to end.
std::future<void> decodingAhead;

}  // namespace

QImage LoadJpeg(const QString& resource) {
    auto known = Pictures().constFind(resource);
    if (known == Pictures().constEnd()) {
        std::promise<QImage> picture;
        Decode(resource, picture);
        known = Pictures().insert(resource, picture.get_future().share());
    }
    return known->get();
}

void StartDecodingJpegs(const QStringList& resources) {
    std::vector<std::pair<QString, std::promise<QImage>>> ahead;
    for (const QString& resource : resources) {
        if (Pictures().contains(resource)) continue;
        auto& [name, picture] = ahead.emplace_back(resource, std::promise<QImage>());
        Pictures().insert(name, picture.get_future().share());
    }
    // One thread decodes them in turn, leaving the other core to the main thread.
    decodingAhead = StartHelperThread([ahead = std::move(ahead)]() mutable {
        for (auto& [resource, picture] : ahead) Decode(resource, picture);
    });
}

void TImage::setPicture(const QString& path) {
    image_ = LoadJpeg(path);
    path_ = path;
    sharp_.clear();
    update();
}

const QImage& TImage::sharpImage(qreal ratio) {
    const int scale = ratio >= 2.5 ? 3 : 2;
    auto known = sharp_.find(scale);
    if (known != sharp_.end()) return known->second;
    QImage sharp = image_;
    for (int drawn = scale; drawn >= 2; --drawn) {
        const QString file = QString::fromStdString(design::PictureAt(path_.toStdString(), drawn));
        if (QFile::exists(file)) {
            sharp = LoadJpeg(file);
            break;
        }
    }
    return sharp_.emplace(scale, std::move(sharp)).first->second;
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    if (devicePixelRatioF() <= 1) {
        painter.drawImage(QPoint(0, 0), image_);  // unscaled
        return;
    }
    // Onto the picture's place in the design: pixel for pixel at 2x and 3x, smoothly at other
    // factors.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image_.size())),
                      sharpImage(devicePixelRatioF()));
}
