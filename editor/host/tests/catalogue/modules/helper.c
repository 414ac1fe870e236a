/* A library that catalogue_needs_helper.8bf imports from; it is built into a
   folder of its own so that the loader finds it only when told where. */
__declspec(dllexport) int catalogue_helper_value(void) { return 7; }
