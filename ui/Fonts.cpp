// Fonts: the design's fonts and their stand-ins.
#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <future>

#include <fontconfig/fontconfig.h>

#include "HelperThread.h"
#include "debian_fonts.h"
#include "stand_in_fonts.h"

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

}  // namespace

void StartLoadingFonts() {
    loadingFonts = StartHelperThread(LoadFontConfiguration);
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
    const QStringList families = QFontDatabase::families();
    for (const design::StandIn& s : design::kStandIns) {
        const QString family = QString::fromLatin1(s.family);
        if (!families.contains(family))
            QFont::insertSubstitution(family, QString::fromLatin1(s.standIn));
    }
}
