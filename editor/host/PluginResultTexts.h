/* String ids and texts of the messages for plug-in result codes. Read both by
   the resource compiler (string table) and by C++ (built-in fallbacks), so
   keep to plain #defines. */
#pragma once

/* Windows stores string resources in blocks of sixteen ids. 65248 is 4078 * 16, so these three ids
   open one block, while those from 65265 on lie in the next. An id must fit in 16 bits, and each
   must stay unique within the module's string table. */
#define IDS_PLUGIN_BAD_PARAMETERS 65248
#define IDS_PLUGIN_BAD_MODE 65249
#define IDS_PLUGIN_UNKNOWN_ERROR 65250
#define IDS_PLUGIN_READ_ERR 65265
#define IDS_PLUGIN_WRITE_ERR 65266
#define IDS_PLUGIN_OPEN_ERR 65267
#define IDS_PLUGIN_DISK_FULL 65268
#define IDS_PLUGIN_IO_ERR 65269
#define IDS_PLUGIN_EOF_ERR 65270
#define IDS_PLUGIN_FNF_ERR 65271
#define IDS_PLUGIN_FILE_LOCKED 65272
#define IDS_PLUGIN_VOLUME_LOCKED 65273
#define IDS_PLUGIN_PARAM_ERR 65274
#define IDS_PLUGIN_MEM_FULL 65275
#define IDS_PLUGIN_NIL_HANDLE 65276
#define IDS_PLUGIN_FREE_BLOCK 65277
#define IDS_PLUGIN_HOST_INSUFFICIENT 65278
/* 65279 is the last id of its block; 65280 would start another. */
#define IDS_PLUGIN_PROPERTY_UNDEFINED 65279

/* Each text shares the ending of its name with its id, and the table in PluginResult.cpp joins the
   two. A text has to remain a plain string literal, since it initialises a constexpr table there. */
#define TXT_PLUGIN_BAD_PARAMETERS "The plug-in received an erroneous parameter block."
#define TXT_PLUGIN_BAD_MODE "The plug-in does not support the current color mode."
#define TXT_PLUGIN_UNKNOWN_ERROR "Unknown plug-in error."
#define TXT_PLUGIN_READ_ERR "Driver can't respond to Read call"
#define TXT_PLUGIN_WRITE_ERR "Driver can't respond to Write call"
/* Adjacent literals are joined into one string, so the blank that ends the first piece is what
   separates "Driver" from "failed". */
#define TXT_PLUGIN_OPEN_ERR                                                                                       \
  "Requested read/write permission doesn't match driver's open permission, or Attempt to open RAM serial Driver " \
  "failed"
#define TXT_PLUGIN_DISK_FULL "Disk full"
#define TXT_PLUGIN_IO_ERR "I/O error"
#define TXT_PLUGIN_EOF_ERR "End of file; no additional data in the format"
#define TXT_PLUGIN_FNF_ERR "File not found; Folder not found; Edition container not found; Target not found"
#define TXT_PLUGIN_FILE_LOCKED "File is locked"
#define TXT_PLUGIN_VOLUME_LOCKED "Volume is locked through software"
#define TXT_PLUGIN_PARAM_ERR "Error in user parameter list"
#define TXT_PLUGIN_MEM_FULL "Ran out of memory [not enough room in heap zone]"
#define TXT_PLUGIN_NIL_HANDLE \
  "GetHandleSize fails on baseText or substitutionText; NIL master pointer [handle was NIL in HandleZone or other]"
/* The blank before the closing quote of the first piece again keeps the joined words apart. */
#define TXT_PLUGIN_FREE_BLOCK                                                                                   \
  "Attempted to operate on a free block; GetHandleSize failson baseText or substitutionText [WhichZone failed " \
  "(applied to free block)]"
#define TXT_PLUGIN_HOST_INSUFFICIENT "The plug-in requires services not provided by this host."
#define TXT_PLUGIN_PROPERTY_UNDEFINED "A requested property could not be found."
