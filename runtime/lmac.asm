; Long arithmetic in memory for the routines written in the vek dialect.
; _lmac(p, base, d): the long at p becomes long * base + d, modulo 2^32.
; _lneg(p): negates the long at p.
_@_lmac:
        mov si,sp
        mov di,[si+6]
        mov bx,[si+4]
        mov ax,[di+2]
        mul bx
        mov cx,ax               ; the high word times the base, cut to 16 bits
        mov ax,[di]
        mul bx
        add dx,cx
        add ax,[si+2]
        adc dx,0
        mov [di],ax
        mov [di+2],dx
        xor cx,cx
        ret
_@_lneg:
        mov si,sp
        mov di,[si+2]
        neg word [di+2]
        neg word [di]
        sbb word [di+2],0
        ret
