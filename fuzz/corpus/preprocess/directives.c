// Exercises pasting, stringizing, conditionals, line renumbering and other directives.
#define F(a,b) a##b #a
#if defined(F) && (1 ? 2 : 3) << 2 == 8
F(x,
y) __LINE__ __FILE__
#elif 1/0
#else
#endif
#line 9 "n"
#undef F
#error e
#foo
a // b \
c
