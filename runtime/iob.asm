; _@_iob: the stream records, 20 of 7 words; a FILE * points at one.
;   +0 ptr   the next byte to read, or the next free byte to write
;   +2 rend  the end of the bytes read ahead; 0 while not reading
;   +4 wend  the end of the room to write; 0 while not writing
;   +6 buf   the buffer (0: not yet given one)
;   +8 size  its size
;  +10 handle
;  +12 flags 1 read, 2 write, 4 text, 8 end of file, 16 error, 32 append,
;            64 unbuffered, 128 line-buffered; 0 marks a free record
; The read and write paths compare ptr with rend or wend unsigned, so a
; record not in that direction always takes the slow path, which switches.
; Standard input and output keep their bytes as they are (no text mode);
; standard output is written line by line, so that what a program printed
; before it fails is not lost with the buffer; standard error is unbuffered.
_@_iob:
        dw 0,0,0,0,512,0,1
        dw 0,0,0,0,512,1,2+128
        dw 0,0,0,0,0,2,2+64
        times 17*7 dw 0
_@_iobend:
