; memmove(d, s, n): copies n bytes from s to d, also when they overlap;
; returns d. A destination above an overlapping source is copied from the
; end down.
_@memmove:
        mov si,sp
        mov di,[si+6]
        mov cx,[si+2]
        mov si,[si+4]
        mov bx,di
        cmp di,si
        jbe .up
        mov ax,si
        add ax,cx
        cmp di,ax
        jae .up
        add si,cx
        add di,cx
        dec si
        dec di
        std
        rep movsb
        cld
        ret
.up:    shr cx,1
        rep movsw
        adc cx,cx
        rep movsb
        ret
