// Names and descriptions for screen readers.
#include "Accessibility.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>

namespace {

// The interface identifiers come from the headers (__uuidof): MinGW's import library for
// oleacc.dll has no data for IID_IAccessible.
struct Texts {
    // An empty description leaves the system's own in place; an empty name is still given out as
    // the name.
    std::wstring name, description;
};

// The system's accessible object of a window with the design's name and description: every
// other question goes to the system's object.
class Named : public IAccessible {
  public:
    // Takes over the caller's reference to `standard` without an AddRef; the last Release gives it
    // back. The texts are copied because a client may hold this object after the window, and the
    // Texts it owns, are gone.
    Named(IAccessible* standard, const Texts& texts) : standard_(standard), texts_(texts) {}

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        // IUnknown and IDispatch are answered here too, so that a client asking for either gets
        // this object and not the system's, which lacks the design's texts.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // The pointer handed out carries its own reference, which the client releases.
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(id, object);  // IEnumVARIANT, IOleWindow, ...
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is tested and returned through `left`: once it is lowered, another thread's
        // Release may delete the object, so its members must not be read again unless `left` is 0.
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            // Before the delete, as `standard_` is a plain pointer that no destructor releases.
            standard_->Release();
            delete this;
        }
        return left;
    }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                               DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    STDMETHODIMP Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                                 argument);
    }

    // IAccessible: the name and description of the window itself are the design's.
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        // Any child other than the window itself keeps the name the system gives it.
        if (!IsSelf(child)) return standard_->get_accName(child, name);
        *name = SysAllocString(texts_.name.c_str());
        // The client owns the string and frees it. SysAllocString returns null only for want of
        // memory here, as c_str() is never null; an empty name gives an empty string and S_OK.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override {
        if (!IsSelf(child) || texts_.description.empty())
            return standard_->get_accDescription(child, description);
        *description = SysAllocString(texts_.description.c_str());
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    STDMETHODIMP get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        // Asked anew on each call and not stored, like the other forwarded answers, so it is what
        // the system's object says at that moment.
        return standard_->get_accRole(child, role);
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    STDMETHODIMP get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    STDMETHODIMP get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height,
                             VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    STDMETHODIMP accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
        // Reaches only the system's object: `texts_` is const, so get_accName goes on giving the
        // design's name for the window itself.
        return standard_->put_accName(child, name);
    }
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    // Private, so that only Release can end the object; it cannot live on the stack or be deleted
    // from outside.
    virtual ~Named() = default;
    static bool IsSelf(const VARIANT& child) {
        // The type is tested first because a VARIANT is a union: lVal has meaning only under
        // VT_I4.
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    IAccessible* standard_;
    const Texts texts_;
    // Starts at 1 for the creator, which must call Release when done.
    LONG references_ = 1;
};

// `data` is the Texts that SetAccessibleText allocated; this procedure owns it until WM_NCDESTROY.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    auto* texts = reinterpret_cast<Texts*>(data);
    // Both sides are cut to 32 bits, since OBJID_CLIENT is negative and a 64-bit lParam may hold
    // it with or without the sign extended: 0xFFFFFFFC and 0xFFFFFFFFFFFFFFFC both match. Requests
    // for other parts of the window go on to the default handling.
    if (message == WM_GETOBJECT && LONG(lParam) == LONG(OBJID_CLIENT)) {
        IAccessible* standard = nullptr;
        // On failure control falls through to DefSubclassProc, and the window answers as it would
        // without the design's texts.
        if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard)))) {
            auto* named = new (std::nothrow) Named(standard, *texts);
            if (!named) {
                // No Named exists to take over the reference, so it is given back here.
                standard->Release();
                return 0;
            }
            const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
            // Drops the creator's reference after LresultFromObject has taken what it needs for
            // the client; released any earlier, the object would be gone before it was handed
            // over.
            named->Release();
            return result;
        }
    }
    if (message == WM_NCDESTROY) {
        // The subclass goes before its data, so no later message can reach deleted texts.
        // DefSubclassProc below still passes this message on, and does not use `texts`.
        RemoveWindowSubclass(window, Procedure, 0);
        delete texts;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// Must be called on the thread that owns the window, as SetWindowSubclass does not work across
// threads. The procedure and the id 0 together identify the subclass, so RemoveWindowSubclass must
// be given the same pair.
void SetAccessibleText(HWND window, std::wstring name, std::wstring description) {
    SetWindowSubclass(window, Procedure, 0,
                      DWORD_PTR(new Texts{std::move(name), std::move(description)}));
}
