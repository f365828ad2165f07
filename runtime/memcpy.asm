; memcpy(d, s, n): copies n bytes from s to d (not overlapping); returns d.
; Copies words, then the odd byte.
_@memcpy:
        mov si,sp
        mov di,[si+6]
        mov cx,[si+2]
        mov si,[si+4]
        mov bx,di
        shr cx,1
        rep movsw
        adc cx,cx
        rep movsb
        ret
