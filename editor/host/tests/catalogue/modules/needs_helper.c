/* A module that imports from catalogue_helper.dll: it loads only where the
   loader can find that library. */
__declspec(dllimport) int catalogue_helper_value(void);

__declspec(dllexport) int needs_helper_value(void) { return catalogue_helper_value(); }
