/* Nests macro calls; X expands its argument before S stringizes it. */
#define SQ(x) ((x)*(x))
#define AP(f,v) f(v)
#define S(x) #x
#define X(x) S(x)
AP(SQ,SQ(2)) X(SQ(1)) S( a "\\" )
