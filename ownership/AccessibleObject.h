// The COM identity of an accessibility object the programs hand to screen
// readers: its references counted, the object deleted at the last release,
// answering for IAccessible and the interfaces it derives from. `Object`
// derives from AccessibleObject<Object> and implements the rest of
// IAccessible.
#pragma once

#include <windows.h>
#include <oleacc.h>

template <class Object>
class AccessibleObject : public IAccessible {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // The interface's number is the one its declaration carries: the import
    // library's IID_IAccessible is the address of a data export, not the GUID.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, __uuidof(IAccessible))) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete static_cast<Object*>(this);
    return ULONG(left);
  }

 protected:
  AccessibleObject() = default;
  ~AccessibleObject() = default;

 private:
  LONG refs_ = 1;
};
