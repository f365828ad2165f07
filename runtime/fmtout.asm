; The formatter's output and number conversion (printf, fprintf, sprintf).
; _fputn(s, n, fp): writes the n bytes at s to fp; returns n.
; _ftext(f, fp): writes the bytes at f up to the next '%' or zero byte to fp;
; returns the address of that byte.
; _fpad(c, n, fp): writes the byte c n times (none when n <= 0); returns the
; number written.
; _utoa(v, base, upper, end): writes v, unsigned, in the base (8, 10 or 16,
; digits above 9 in upper case when upper is not 0) into the bytes ending
; just before end; returns the address of the first digit.
; _ultoa(lo, hi, base, upper, end): the same for the unsigned long hi:lo (at
; most 11 digits, in octal).
_@_fputn:
        mov si,sp
        mov di,[si+6]
        mov dx,[si+4]
        mov si,[si+2]
        push dx
        or dx,dx
        jz .done
.next:  mov al,[di]
        inc di
        call _@_putc
        dec dx
        jnz .next
.done:  pop bx
        xor cx,cx
        ret
_@_ftext:
        mov si,sp
        mov di,[si+4]
        mov si,[si+2]
.next:  mov al,[di]
        or al,al
        jz .done
        cmp al,'%'
        je .done
        inc di
        call _@_putc
        jmp .next
.done:  mov bx,di
        xor cx,cx
        ret
_@_fpad:
        mov si,sp
        mov dx,[si+4]
        mov ax,[si+6]
        mov si,[si+2]
        or dx,dx
        jg .some
        xor bx,bx
        ret
.some:  push dx
        mov di,ax
.next:  mov ax,di
        call _@_putc
        dec dx
        jnz .next
        pop bx
        xor cx,cx
        ret
_@_utoa:
        mov si,sp
        mov ax,[si+8]
        mov bx,[si+6]
        mov di,[si+2]
        mov dx,[si+4]
        xor si,si               ; no high word
        jmp _@_ultoa.digits
_@_ultoa:
        mov si,sp
        mov ax,[si+10]
        mov bx,[si+6]
        mov di,[si+2]
        mov dx,[si+4]
        mov si,[si+8]
; SI:AX / BX digit by digit into the bytes before DI; DX: upper case or not.
.digits:
        mov cl,39               ; 'a' - '0' - 10
        or dx,dx
        jz .next
        mov cl,7                ; 'A' - '0' - 10
.next:  xor dx,dx
        or si,si
        jnz .high
.low:   div bx
        add dl,'0'
        cmp dl,'9'
        jbe .digit
        add dl,cl
.digit: dec di
        mov [di],dl
        or ax,ax
        jnz .next
        or si,si
        jnz .next
        mov bx,di
        xor cx,cx
        ret
.high:  push ax                 ; SI:AX / BX in two steps: the high word,
        mov ax,si               ; then its remainder with the low word
        div bx
        mov si,ax
        pop ax
        jmp .low
