/* time(tp) against the DOS clock it reads: the clock varies, so the
   program checks consistency rather than a value. The result is what time
   stores at tp, time(NULL) a moment later differs by a second or two at
   most, and localtime's fields are the date and time that INT 21h
   functions 2Ah and 2Ch give around the call (read before and after it,
   until both reads fall in one second), all in their ranges, and mktime
   gives the same time_t back. Expected output worked out by hand. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include "high_word.h"

int hi, lo, cx, dx;
int now[2], later[2], tm[9], before[6], after[6];

/* INT 21h function ah (2Ah date, 2Ch time): CX and DX into cx and dx. */
dos(ah)
int ah;
{
#asm
 MOV SI,SP
 MOV AH,[SI+2]
 INT 21h
 MOV _cx,CX
 MOV _dx,DX
 XOR CX,CX
#endasm
}

/* The date and time now as tm's first six fields would hold them. */
clockread(f)
int *f;
{
	dos(42);
	f[3] = dx & 255;
	f[4] = (dx >> 8) - 1;
	f[5] = cx - 1900;
	dos(44);
	f[0] = (dx >> 8) & 255;
	f[1] = cx & 255;
	f[2] = (cx >> 8) & 255;
	return 0;
}

main()
{
	int *p, tries, ok;

	for (tries = 0; tries < 20; tries++) {
		clockread(before);
		lo = time(now);
		hi = high();
		clockread(after);
		if (memcmp(before, after, 12) == 0)
			break;
	}
	printf("time returns what it stores: %d\n", lo == now[0] && hi == now[1]);
	p = localtime(now);
	printf("fields are the DOS clock's: %d\n", memcmp(p, before, 12) == 0);
	ok = p[0] >= 0 && p[0] < 60 && p[1] >= 0 && p[1] < 60 && p[2] >= 0 && p[2] < 24 &&
	     p[3] >= 1 && p[3] <= 31 && p[4] >= 0 && p[4] < 12 && p[5] >= 80 && p[6] >= 0 &&
	     p[6] < 7 && p[7] >= 0 && p[7] < 366 && p[8] == 0;
	printf("in their ranges, from 1980: %d\n", ok);
	memcpy(tm, p, 18);
	lo = mktime(tm);
	hi = high();
	printf("mktime gives it back: %d\n", lo == now[0] && hi == now[1]);
	lo = time(0);
	hi = high();
	later[0] = lo;
	later[1] = hi;
	lo = difftime(later[1], later[0], now[1], now[0]);
	hi = high();
	printf("time(NULL) a moment later: %d\n", hi == 0 && lo >= 0 && lo <= 2);
	return 0;
}
