#include "Design.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFontDatabase>
#include <QVariant>
#include <QWidget>
#include <future>

#include <fontconfig/fontconfig.h>

namespace {

std::future<FcConfig*> loadingFonts;

FcConfig* LoadFontConfiguration() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return nullptr;
    for (const char* file : kTahomaFiles) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file));
    }
    return config;
}

constexpr const char* kFontPixelSize = "fontPixelSize";

void ApplyFontPixelSize(QWidget* control) {
    const QVariant pixels = control->property(kFontPixelSize);
    if (!pixels.isValid()) return;
    QFont font = control->font();
    font.setPixelSize(pixels.toInt());
    control->setFont(font);
}

// A design family that is not installed gives way to its stand-in up front, sparing the font
// lookup a vain search for it.
void ApplyStandIn(QWidget* control) {
    if (!control->testAttribute(Qt::WA_SetFont)) return;
    QFont font = control->font();
    const QStringList standIns = QFont::substitutes(font.family());
    if (standIns.isEmpty()) return;
    font.setFamilies(standIns);
    control->setFont(font);
}

// Sees the fonts and font sizes setupUi gives, before the controls act on them. While the form
// is built the application font is the form's: a text field first lays out its empty text in
// the application font, before it takes its own, and would load a font the form never shows.
class DesignFonts : public QObject {
  public:
    explicit DesignFonts(QWidget* form) : form_(form), applicationFont_(QApplication::font()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DesignFonts() override {
        QCoreApplication::instance()->removeEventFilter(this);
        QApplication::setFont(applicationFont_);
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control) return false;
        if (event->type() == QEvent::FontChange) ApplyStandIn(control);
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kFontPixelSize) {
            ApplyFontPixelSize(control);
            if (control == form_) QApplication::setFont(form_->font());
        }
        return false;
    }

  private:
    QWidget* form_;
    const QFont applicationFont_;
};

}  // namespace

void StartLoadingFonts() {
    loadingFonts = std::async(std::launch::async, LoadFontConfiguration);
}

void UseDesignFonts() {
    // The configuration becomes the current one for good, so its reference is never given back.
    if (FcConfig* config = loadingFonts.valid() ? loadingFonts.get() : LoadFontConfiguration())
        FcConfigSetCurrent(config);
    // Had anything read fonts before (a platform theme of the desktop, say), Qt would not know
    // the added files yet; then they are added the way Qt adds a font of its own.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        for (const char* file : kTahomaFiles) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
    // The stand-in replaces the family outright: a substitution would first have fontconfig
    // search in vain for the missing face.
    const QString rounded = QStringLiteral("Arial Rounded MT Bold");
    if (!QFontDatabase::families().contains(rounded))
        QFont::insertSubstitution(rounded, QStringLiteral("Comfortaa"));
}

void BuildFromDesign(QWidget* form, const std::function<void()>& setupUi) {
    {
        const DesignFonts fonts(form);
        setupUi();
    }
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->testAttribute(Qt::WA_SetPalette)) {
            QPalette palette = control->palette();
            palette.setBrush(QPalette::Window, QApplication::palette().window());
            control->setPalette(palette);
        }
    }
}
