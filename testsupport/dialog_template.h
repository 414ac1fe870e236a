#pragma once
// Reads an extended dialog template (DLGTEMPLATEEX) from a module's resource
// bytes, so that tests can check a dialog exactly as the resource compiler
// wrote it. Portable: texts are returned as UTF-8 (ASCII in practice).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DialogItemTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  uint16_t classOrdinal = 0;  // 0x80 button, 0x81 edit, 0x82 static, ... or 0 when named
  std::string className;
  std::string text;
  uint16_t textOrdinal = 0;  // e.g. a bitmap id in a picture control
};

struct DialogTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;
  std::string className;
  std::string caption;
  uint16_t pointSize = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::string typeface;
  std::vector<DialogItemTemplate> items;
};

// Returns nothing when the bytes are not a well-formed extended template.
std::optional<DialogTemplate> ParseDialogTemplateEx(const void* bytes, std::size_t size);
