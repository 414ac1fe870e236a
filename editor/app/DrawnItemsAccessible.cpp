/*
 * Answers IAccessible calls for a window that paints its own items, turning what a DrawnItems
 * source reports into roles, states, names and places. The items are asked for afresh at each
 * query, so nothing about them is stored here. Child id 0 stands for the window itself, and ids 1
 * to n map to vector indices 0 to n-1. Text properties share one template, while the other queries
 * about a single child go through the same lookup. The source pointer is the only state: its owner
 * must clear it through the disconnect function before the source goes away, and later queries
 * then fail instead of reaching it.
 */
#include "DrawnItemsAccessible.h"

#include <optional>
#include <string>

#include "AccessibleObject.h"

namespace app {
namespace {
class DrawnItemsAccessible final : public AccessibleObject<DrawnItemsAccessible> {
 public:
  // The source is borrowed, not owned; the pointer must stay valid until Disconnect.
  explicit DrawnItemsAccessible(DrawnItems& items) : FItems(&items) {}
  // Readers may hold references after the window is gone, so the object lives on and only loses
  // its source.
  void Disconnect() { FItems = nullptr; }

  // IDispatch: none; the properties are read through IAccessible.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!FItems) return RPC_E_DISCONNECTED;
    // The parent is the system's standard object for the same window, which lets a reader climb
    // from the drawn items to the frame.
    return CreateStdAccessibleObject(FItems->Window(), OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    if (!FItems) return RPC_E_DISCONNECTED;
    *count = LONG(FItems->Items().size());
    return S_OK;
  }
  // S_FALSE with a null pointer sends the caller back to this object with the same child id. Id 0
  // and ids past the last item give E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The items are simple elements of this object.
    return Item(child) ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // The own name is worked out before Text can test FItems, hence the null check in the
    // argument.
    return Text(child, name, FItems ? FItems->Name() : std::wstring(), [](const DrawnItem& i) { return i.name; });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return Nothing(value); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return Text(child, text, {}, [](const DrawnItem& i) { return i.description; });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    if (!FItems) return RPC_E_DISCONNECTED;
    LONG value = FItems->Role();
    if (!Self(child)) {
      const auto item = Item(child);
      if (!item) return E_INVALIDARG;
      value = item->role;
    }
    role->vt = VT_I4;
    role->lVal = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (!FItems) return RPC_E_DISCONNECTED;
    LONG value = STATE_SYSTEM_FOCUSABLE;
    if (Self(child)) {
      // GetFocus knows only the calling thread's focus, so this bit is right when the call runs on
      // the window's thread.
      if (GetFocus() == FItems->Window()) value |= STATE_SYSTEM_FOCUSED;
    } else {
      const auto item = Item(child);
      if (!item) return E_INVALIDARG;
      // Assigned, not or-ed: a disabled item loses the focusable bit, and the flags below are
      // added to what remains.
      if (!item->enabled) value = STATE_SYSTEM_UNAVAILABLE;
      if (!item->shown) value |= STATE_SYSTEM_INVISIBLE;
      if (item->selected) value |= STATE_SYSTEM_SELECTED;
      if (item->focused) value |= STATE_SYSTEM_FOCUSED;
      if (item->popup) value |= STATE_SYSTEM_HASPOPUP;
    }
    state->vt = VT_I4;
    state->lVal = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Nothing(help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (topic) *topic = 0;
    return Nothing(file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return Text(child, keys, {}, [](const DrawnItem& i) { return i.keys; });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    if (!FItems) return RPC_E_DISCONNECTED;
    const auto items = FItems->Items();
    // The first focused item answers, index 0 as child 1; with none the variant stays VT_EMPTY.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].focused) {
        focus->vt = VT_I4;
        focus->lVal = LONG(i + 1);
        return S_OK;
      }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    // A disabled item yields an empty text, which Text turns into S_FALSE: no action.
    return Text(child, action, {}, [](const DrawnItem& i) { return std::wstring(i.enabled ? L"Press" : L""); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    if (!FItems) return RPC_E_DISCONNECTED;
    RECT r;
    if (Self(child)) {
      GetWindowRect(FItems->Window(), &r);
    } else {
      const auto item = Item(child);
      if (!item) return E_INVALIDARG;
      r = item->rect;
      // Two points convert both corners of the rectangle from client to screen coordinates, which
      // accLocation has to report.
      MapWindowPoints(FItems->Window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    if (end) VariantInit(end);
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    VariantInit(hit);
    if (!FItems) return RPC_E_DISCONNECTED;
    POINT p{x, y};
    ScreenToClient(FItems->Window(), &p);
    RECT client;
    GetClientRect(FItems->Window(), &client);
    if (!PtInRect(&client, p)) return S_FALSE;
    hit->vt = VT_I4;
    // The window itself is the answer unless an item below contains the point.
    hit->lVal = CHILDID_SELF;
    const auto items = FItems->Items();
    // The loop does not stop at a match, so where shown items overlap the last one wins: a hit on
    // indices 0 and 2 reports child 3.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].shown && PtInRect(&items[i].rect, p)) hit->lVal = LONG(i + 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!FItems) return RPC_E_DISCONNECTED;
    const auto item = Item(child);
    if (!item) return E_INVALIDARG;
    if (!item->enabled || !item->shown) return DISP_E_MEMBERNOTFOUND;
    // Item has already checked that the id is 1 to n, so the subtraction cannot wrap.
    FItems->PressLater(std::size_t(child.lVal - 1));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // The type is tested first because lVal shares a union with the other kinds of value.
  static bool Self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  // Returns a copy, since Items() builds a temporary vector that a reference would outlive.
  std::optional<DrawnItem> Item(const VARIANT& child) const {
    if (!FItems || child.vt != VT_I4) return std::nullopt;
    const auto items = FItems->Items();
    if (child.lVal < 1 || std::size_t(child.lVal) > items.size()) return std::nullopt;
    return items[std::size_t(child.lVal - 1)];
  }
  // `field` picks the text out of an item, and `ofSelf` serves child 0. The out pointer is nulled
  // before anything can fail; an empty text gives S_FALSE and leaves it null. On success the
  // caller owns the BSTR.
  template <class Field>
  HRESULT Text(const VARIANT& child, BSTR* out, const std::wstring& ofSelf, Field field) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!FItems) return RPC_E_DISCONNECTED;
    std::wstring text;
    if (Self(child)) {
      text = ofSelf;
    } else {
      const auto item = Item(child);
      if (!item) return E_INVALIDARG;
      text = field(*item);
    }
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT Nothing(BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_FALSE;
  }

  DrawnItems* FItems;
};
}  // namespace

ComPtr<IAccessible> NewDrawnItemsAccessible(DrawnItems& items) {
  ComPtr<IAccessible> accessible;
  *accessible.put() = new DrawnItemsAccessible(items);
  return accessible;
}

// The cast is unchecked, so only pointers from NewDrawnItemsAccessible may come here; null is
// ignored.
void DisconnectDrawnItemsAccessible(IAccessible* accessible) {
  if (accessible) static_cast<DrawnItemsAccessible*>(accessible)->Disconnect();
}
}  // namespace app
