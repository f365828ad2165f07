/* errno as the file routines set it, strerror's texts and perror. perror
   writes to standard error, which this program points at standard output's
   handle, so that its text is compared too. Expected output worked out by
   hand: DOS reports a missing file as 2 (ENOENT); a mode fopen does not
   know is EINVAL; closing a closed stream EBADF; running out of stream
   records or of DOS handles is EMFILE either way. */
#include <stdio.h>
#include <string.h>
#include <errno.h>

main()
{
	int *fp, *f, i, n;

	fp = fopen("NOFILE.TXT", "r");
	printf("missing: %d %d %s\n", fp, errno, strerror(errno));
	errno = 0;
	printf("remove: %d %d\n", remove("NOFILE.TXT"), errno);
	errno = 0;
	fp = fopen("DATA.TXT", "q");
	printf("mode q: %d %d\n", fp, errno);
	errno = 0;
	fp = fopen("DATA.TXT", "rz");
	printf("mode rz: %d %d\n", fp, errno);
	fp = fopen("DATA.TXT", "r");
	errno = 0;
	printf("first close: %d %d\n", fclose(fp), errno);
	printf("second close: %d %d\n", fclose(fp), errno);
	errno = 0;
	for (n = 0; n < 30; n++) {
		f = fopen("DATA.TXT", "r");
		if (!f)
			break;
	}
	printf("opened more than 10: %d, then errno %d %s\n", n > 10, errno, strerror(errno));
	for (i = 0; i <= 35; i++)
		if (strcmp(strerror(i), "Unknown error"))
			printf("%d %s\n", i, strerror(i));
	printf("99 %s\n", strerror(99));
	fflush(stdout);
	stderr->_handle = 1; /* the library's field: the DOS handle */
	errno = ENOENT;
	perror("fopen");
	errno = ERANGE;
	perror("");
	errno = EINVAL;
	perror(0);
	return 0;
}
