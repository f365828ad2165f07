/*
 * An #else and an #endif with no conditional open, then an ordinary declaration.
 */
#else
#endif
int x;
