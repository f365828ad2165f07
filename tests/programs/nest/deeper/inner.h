/* included by nest/outer.h */
int inner_before = 3;
#include "leaf.h"
int inner_after = 5;
sum()
{
	return first + outer_before + inner_before + leaf;
}
