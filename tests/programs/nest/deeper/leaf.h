/* included by nest/deeper/inner.h */
int leaf = 4;
