/* included by include_nested.c */
int outer_before = 2;
#include "deeper/inner.h"
int outer_after = 6;
