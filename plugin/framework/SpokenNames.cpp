/*
 * Subclasses control windows so that a request for their client object gets a wrapper, which
 * answers the window's own name itself and forwards the rest to the system's standard object. Name
 * ties a NamedWindow record to a window, reachable through a window property for renaming and as
 * the subclass's reference data for message handling. AnswerObjectRequest builds the wrapper at
 * the first WM_GETOBJECT and reuses it. WM_NCDESTROY undoes all of this; until then the record
 * belongs to the window.
 */
#include "SpokenNames.h"

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <memory>

#include "AccessibleObject.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FaultGuard.h"
#include "OwnedHandles.h"

namespace {

constexpr UINT_PTR kSubclassId = 0x5350;
constexpr char kNamedProp[] = "qvSpokenName";

// A variant of another type, VT_EMPTY included, does not count as the window itself, so its
// request goes to the standard object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's object for the window, asked everything but the window's own
// name.
class RenamedAccessible final : public AccessibleObject<RenamedAccessible> {
 public:
  // Keeps the pointer to the name without copying the text, so the text has to outlive this
  // object.
  RenamedAccessible(ComPtr<IAccessible> standard, const char* name) : standard_(std::move(standard)), name_(name) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
    return standard_->GetTypeInfo(i, l, t);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
    return standard_->GetIDsOfNames(r, n, c, l, d);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                                   UINT* a) override {
    return standard_->Invoke(d, r, l, f, p, v, e, a);
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    if (!name) return E_POINTER;
    wchar_t wide[128] = L"";
    // The -1 converts the terminating zero as well: "Zoom in" fills 8 of the 128 places, and a
    // name needs to stay within 127 characters.
    MultiByteToWideChar(CP_ACP, 0, name_, -1, wide, 128);
    *name = SysAllocString(wide);
    return *name ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return standard_->get_accParent(p); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override { return standard_->get_accChildCount(n); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override { return standard_->get_accChild(c, p); }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override { return standard_->get_accValue(c, v); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* d) override {
    return standard_->get_accDescription(c, d);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override { return standard_->get_accRole(c, r); }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override { return standard_->get_accState(c, s); }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* h) override { return standard_->get_accHelp(c, h); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, LONG* t) override {
    return standard_->get_accHelpTopic(f, c, t);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* k) override {
    return standard_->get_accKeyboardShortcut(c, k);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* c) override { return standard_->get_accFocus(c); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* c) override { return standard_->get_accSelection(c); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* a) override {
    return standard_->get_accDefaultAction(c, a);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG f, VARIANT c) override { return standard_->accSelect(f, c); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT c) override {
    return standard_->accLocation(x, y, w, h, c);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG d, VARIANT s, VARIANT* e) override {
    return standard_->accNavigate(d, s, e);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* c) override { return standard_->accHitTest(x, y, c); }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return standard_->accDoDefaultAction(c); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return standard_->put_accName(c, n); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return standard_->put_accValue(c, v); }

 private:
  friend class AccessibleObject<RenamedAccessible>;
  // Private, so that outside code cannot delete the object while a client still holds a reference;
  // the base class, as a friend, can.
  ~RenamedAccessible() = default;
  ComPtr<IAccessible> standard_;
  const char* name_;
};

// What a named window keeps: its name and the object it handed out, cut
// off from outside callers when the window goes, so that none reaches into
// a module the host may unload afterwards.
struct NamedWindow {
  const char* name;
  ComPtr<IAccessible> handedOut;
};

// Gives the LRESULT for WM_GETOBJECT, or a negative value on failure, which the caller takes as
// the sign to fall back on default handling.
LRESULT AnswerObjectRequest(HWND window, NamedWindow& named, WPARAM wParam) {
  if (!named.handedOut) {
    ComPtr<IAccessible> standard;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(standard.put()))))
      return -1;
    // The wrapper takes the name as it is now, which is why Name discards it when the name
    // changes.
    named.handedOut.reset(new RenamedAccessible(std::move(standard), named.name));
  }
  // Fails on a thread without COM; the system's own answer then stands.
  return LresultFromObject(__uuidof(IAccessible), wParam, named.handedOut.get());
}

LRESULT CALLBACK NamedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  auto* named = reinterpret_cast<NamedWindow*>(data);
  // The object id is a signed 32-bit number, -4 for OBJID_CLIENT, and may arrive in a 64-bit
  // lParam as 0xFFFFFFFC without sign extension. Cutting it to DWORD and then reading it as LONG
  // gives -4 either way.
  if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
    LRESULT answer = -1;
    auto call = [&] { answer = AnswerObjectRequest(window, *named, wParam); };
    std::uint32_t code = 0;
    // After a fault or a negative answer the message goes on to DefSubclassProc, so the client can
    // still get the system's object.
    if (RunGuardedCall(AnyFault, call, code) && answer >= 0) return answer;
  }
  // This is the last message a window gets, so the record can go here. Clients are disconnected
  // while the record still holds the wrapper, and the call to DefSubclassProc below no longer
  // needs the record.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, NamedWindowProc, id);
    RemovePropA(window, kNamedProp);
    if (named->handedOut) CoDisconnectObject(named->handedOut.get(), 0);
    delete named;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void Name(HWND window, const char* name) {
  if (!window) return;
  if (auto* named = static_cast<NamedWindow*>(GetPropA(window, kNamedProp))) {
    // Compares addresses, not text: the same pointer keeps the object that clients hold, while
    // another one makes the next request build a new wrapper.
    if (named->name != name && named->handedOut) {
      CoDisconnectObject(named->handedOut.get(), 0);
      named->handedOut.reset();
    }
    named->name = name;
    return;
  }
  auto named = std::make_unique<NamedWindow>(NamedWindow{name, {}});
  // Property first, subclass second: if the second fails, the property is taken back before the
  // unique_ptr frees the record, so no dangling pointer stays on the window. On success the window
  // owns the record.
  if (!SetPropA(window, kNamedProp, named.get())) return;
  if (SetWindowSubclass(window, NamedWindowProc, kSubclassId, reinterpret_cast<DWORD_PTR>(named.get())))
    named.release();
  else
    RemovePropA(window, kNamedProp);
}

}  // namespace

// The 1 says that the slot is in use, not that two windows were named: Name skips a null window,
// as for a control without a value box.
std::int32_t SetControlSpokenName(int slot, const char* name) {
  ControlRecord* c = UsedSlot(slot);
  if (!c || !name) return 0;
  Name(MainWindow(*c), name);
  Name(ValueBox(*c), name);
  return 1;
}
