// XSETTINGS: the daemon owns the selection _XSETTINGS_S<screen> and keeps the settings in a
// property of its window; it announces itself with a MANAGER message to the root window.
#include "XSettings.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtEndian>
#include <cstdlib>

namespace {

// Settings hold a few hundred bytes; more is not read.
constexpr quint32 kMostBytes = 1 << 20;

// Reads the property's numbers in its byte order, refusing to read past its end.
class Reader {
  public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    // Compared with what is left rather than added to at_, so that a huge count cannot overflow.
    // As at_ moves only after this check, it never passes the end.
    bool Fits(qsizetype count) const { return count >= 0 && count <= bytes_.size() - at_; }
    bool Skip(qsizetype count) {
        if (!Fits(count)) return false;
        at_ += count;
        return true;
    }
    bool Byte(quint8& value) {
        if (!Fits(1)) return false;
        value = quint8(bytes_[at_++]);
        return true;
    }
    template <typename T>
    bool Number(T& value) {
        if (!Fits(sizeof(T))) return false;
        const auto* p = reinterpret_cast<const uchar*>(bytes_.data() + at_);
        // These Qt functions read from a plain byte pointer, so the number need not be aligned in
        // memory.
        value = msbFirst_ ? qFromBigEndian<T>(p) : qFromLittleEndian<T>(p);
        at_ += sizeof(T);
        return true;
    }
    // `count` bytes, then the padding to a multiple of 4.
    bool Text(quint32 count, QByteArrayView& text) {
        // Rounded up to a multiple of 4: 13 bytes of text take 16, and the view returned covers
        // the 13. Widened before adding, so that with a 64-bit qsizetype a count near the top of
        // quint32 does not wrap to a small one.
        const qsizetype padded = (qsizetype(count) + 3) & ~qsizetype(3);
        if (!Fits(padded)) return false;
        text = bytes_.sliced(at_, count);
        at_ += padded;
        return true;
    }
    void SetMsbFirst(bool msbFirst) { msbFirst_ = msbFirst; }

  private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool msbFirst_ = false;
};

xcb_atom_t Atom(xcb_connection_t* c, const QByteArray& name) {
    // The false asks the server to create a name it does not know yet, so the atoms are valid even
    // before a daemon has run. The call waits for the server's answer.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, name.size(), name.constData()), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Adds events to those this client hears from a window, keeping the ones already asked for.
void Hear(xcb_connection_t* c, xcb_window_t window, quint32 events) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes) return;
    // Setting the mask replaces the client's earlier one, and the connection is Qt's own: without
    // the old bits Qt would stop hearing events it asked for on the root window.
    const quint32 mask = attributes->your_event_mask | events;
    std::free(attributes);
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

QString ThemeNameOfXSettings(QByteArrayView settings) {
    Reader in(settings);
    quint8 order = 0;
    quint32 count = 0;
    if (!in.Byte(order) || order > 1) return {};
    in.SetMsbFirst(order == 1);
    // Passes over 3 bytes of padding and the 4-byte serial to reach the number of settings.
    if (!in.Skip(3 + 4) || !in.Number(count)) return {};
    // The count comes from the property and is not checked by itself: if it is too large, the
    // first entry that does not fit ends the loop with an empty name.
    for (quint32 k = 0; k < count; ++k) {
        quint8 type = 0;
        quint16 nameLength = 0;
        QByteArrayView name;
        // The order of the tests is the order of the bytes: type, a padding byte, the name's
        // length, the padded name, a 4-byte serial. Each read moves the position for the next.
        if (!in.Byte(type) || !in.Skip(1) || !in.Number(nameLength) || !in.Text(nameLength, name) ||
            !in.Skip(4))
            return {};
        switch (type) {
            case 0:  // an integer
                if (!in.Skip(4)) return {};
                break;
            case 1: {  // a string
                quint32 length = 0;
                QByteArrayView value;
                if (!in.Number(length) || !in.Text(length, value)) return {};
                if (name == "Net/ThemeName") return QString::fromUtf8(value);
                break;
            }
            case 2:  // a colour
                if (!in.Skip(8)) return {};
                break;
            // The size of an unknown type's value is unknown too, so the next entry cannot be
            // found.
            default:
                return {};
        }
    }
    return {};
}

XSettingsTheme::XSettingsTheme(QObject* parent) : QObject(parent) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without X11, as on Wayland, connection_ stays null and no filter is installed, which is why
    // the destructor tests it.
    if (!x11 || !x11->connection()) return;
    auto* c = x11->connection();
    char* host = nullptr;
    int displayNumber = 0, screenNumber = 0;
    // The screen comes from DISPLAY: ":0.1" gives 1. It picks both the root window and the
    // selection's name.
    if (!xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber)) screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int k = 0; k < screenNumber && screens.rem > 1; ++k) xcb_screen_next(&screens);
    connection_ = c;
    root_ = screens.data->root;
    selection_ = Atom(c, "_XSETTINGS_S" + QByteArray::number(screenNumber));
    settings_ = Atom(c, "_XSETTINGS_SETTINGS");
    manager_ = Atom(c, "MANAGER");
    // Listening starts before FindOwner asks for the owner, so that a daemon starting in between
    // is still noticed by its message.
    Hear(c, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);  // the MANAGER message of a new daemon
    QCoreApplication::instance()->installNativeEventFilter(this);
    FindOwner();
}

XSettingsTheme::~XSettingsTheme() {
    if (connection_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void XSettingsTheme::FindOwner() {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr);
    owner_ = reply ? reply->owner : 0;
    std::free(reply);
    // Asked for before Read, so that a change made just after the reading still brings an event.
    if (owner_) Hear(c, owner_, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    Read();
}

void XSettingsTheme::Read() {
    QString name;
    if (owner_) {
        auto* c = static_cast<xcb_connection_t*>(connection_);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, false, owner_, settings_, settings_, 0, kMostBytes / 4),
            nullptr);
        if (reply && reply->format == 8) {
            name = ThemeNameOfXSettings(
                QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply)));
        }
        std::free(reply);
    }
    // The daemon rewrites the property for any setting, so Changed is kept for a different theme
    // name.
    if (name == name_) return;
    name_ = name;
    Q_EMIT Changed();
}

bool XSettingsTheme::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as the MANAGER message is; with it left
    // in, the cases below would not match.
    switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* m = static_cast<const xcb_client_message_event_t*>(message);
            // Managers of other selections announce themselves in the same way, so the selection's
            // atom is compared too.
            if (m->window == root_ && m->type == manager_ && m->data.data32[1] == selection_)
                FindOwner();
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
            if (owner_ && p->window == owner_ && p->atom == settings_) Read();
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // With its window gone the daemon's theme no longer holds: Read clears the name, until
            // a new MANAGER message leads to FindOwner.
            if (static_cast<const xcb_destroy_notify_event_t*>(message)->window == owner_) {
                owner_ = 0;
                Read();
            }
            break;
    }
    // False lets Qt handle the event as well, since its own windows may need it.
    return false;
}
