/* The layout of structs and unions: members in order, a char (or an array
   of chars, or a record of chars only) on any byte, every other member on
   an even offset, the size rounded up to even when a member needs it, a
   union as large as its largest member, rounded the same. The expected
   sizes and offsets are worked by hand from that rule (and agree with
   dev86's bcc -ansi -Md under DOSBox): struct a { char c; int i; char d; }
   is 6 bytes at offsets 0, 2, 4; three chars are 3 bytes; a union of a
   char, an int and char[3] is 4. A union written as a word and read as
   bytes shows the 8086's order, low byte first. */
#include <stdio.h>

#define OFF(s, m) ((char *)&(s).m - (char *)&(s))

struct a { char c; int i; char d; } sa;
struct b { char c1, c2, c3; } sb;
struct c { char c; char s[3]; int i; } sc;
struct d { int i; char c; } sd;
struct e { char c; struct b inner; char d; } se;
struct f { char c; struct d inner; } sf;
struct h { char c; char *p; char t[5]; } sh;
struct i { int (*fn)(); char c; } si;
union u1 { char c; int i; char s[3]; } u1;
union u2 { char s[5]; char c; } u2;
typedef struct { char c; union u1 u; char d; } T;
struct a arr[3];
struct b arrb[3];

union word {
	unsigned w;
	unsigned char b[2];
};

void show(char *what, int size, int o1, int o2, int o3)
{
	printf("%-8s %2d  %d %d %d\n", what, size, o1, o2, o3);
}

int main()
{
	T t;
	union word x;
	show("a", sizeof sa, OFF(sa, c), OFF(sa, i), OFF(sa, d));
	show("b", sizeof(struct b), OFF(sb, c1), OFF(sb, c2), OFF(sb, c3));
	show("c", sizeof sc, OFF(sc, c), OFF(sc, s), OFF(sc, i));
	show("d", sizeof sd, OFF(sd, i), OFF(sd, c), 0);
	show("e", sizeof se, OFF(se, c), OFF(se, inner), OFF(se, d));
	show("f", sizeof sf, OFF(sf, c), OFF(sf, inner), OFF(sf, inner.c));
	show("h", sizeof sh, OFF(sh, c), OFF(sh, p), OFF(sh, t));
	show("i", sizeof si, OFF(si, fn), OFF(si, c), 0);
	show("u1", sizeof u1, OFF(u1, c), OFF(u1, i), OFF(u1, s));
	show("u2", sizeof(union u2), OFF(u2, s), OFF(u2, c), 0);
	show("T", sizeof(T), OFF(t, c), OFF(t, u), OFF(t, d));
	show("arr", sizeof arr, (char *)&arr[1] - (char *)&arr[0], (char *)&arr[2].d - (char *)arr, 0);
	show("arrb", sizeof arrb, (char *)&arrb[2] - (char *)arrb, &arrb[2] - arrb, 0);
	show("members", sizeof sa.i, sizeof sh.t, sizeof se.inner, sizeof t.u);
	show("pointer", sizeof(struct a *), sizeof &sa, sizeof *&sa, 0);
	x.w = 0x1234;
	printf("word %x: bytes %x %x\n", x.w, x.b[0], x.b[1]);
	x.b[0] = 0xcd;
	x.b[1] = 0xab;
	printf("bytes %x %x: word %x\n", x.b[0], x.b[1], x.w);
	u1.i = -2;
	printf("u1.c %d u1.s[1] %d\n", u1.c & 0xff, u1.s[1] & 0xff);
	return 0;
}
