#include "AccessibleFacts.h"

#include <oleacc.h>

#include "OwnedHandles.h"

namespace {
VARIANT Self() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

std::string Taken(BSTR text) {
  std::string out;
  if (text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, int(SysStringLen(text)), nullptr, 0, nullptr, nullptr);
    out.resize(size);
    WideCharToMultiByte(CP_UTF8, 0, text, int(SysStringLen(text)), out.data(), size, nullptr, nullptr);
  }
  SysFreeString(text);
  return out;
}

long RoleOf(IAccessible& accessible) {
  VARIANT role;
  VariantInit(&role);
  return accessible.get_accRole(Self(), &role) == S_OK && role.vt == VT_I4 ? role.lVal : 0;
}
}  // namespace

long SystemRoleOf(HWND window) {
  ComPtr<IAccessible> standard;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(standard.put()))) ||
      !standard)
    return 0;
  return RoleOf(*standard.get());
}

AccessibleFacts AccessibleFactsOf(HWND window) {
  AccessibleFacts facts;
  ComPtr<IAccessible> accessible;
  if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(accessible.put()))) ||
      !accessible)
    return facts;
  facts.answered = true;
  BSTR text = nullptr;
  if (accessible->get_accName(Self(), &text) == S_OK) facts.name = Taken(text);
  text = nullptr;
  if (accessible->get_accValue(Self(), &text) == S_OK) facts.value = Taken(text);
  facts.role = RoleOf(*accessible.get());
  return facts;
}
