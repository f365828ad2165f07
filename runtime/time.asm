; The long arithmetic of the time routines; the calendar is in lib/timeconv.c.
; A time_t is a long count of seconds since 1970-01-01 00:00:00 local time
; (DOS knows no time zone), low word first in memory.
;
; time(tp): the time now, from the DOS date (INT 21h function 2Ah) and
; clock (2Ch), also stored at *tp when tp is not NULL. A long in DX:AX, its
; low word in BX too; -1 when the clock is past what a time_t holds. The
; date is read again after the clock: a run that passes midnight between
; the two reads them both once more.
_@time:
        push bp
        sub sp,18               ; a struct tm of nine ints
        mov bp,sp
.again: mov ah,2Ah
        int 21h                 ; CX year, DH month, DL day
        push cx
        push dx
        mov ah,2Ch
        int 21h                 ; CH hour, CL minute, DH second
        mov [bp+4],cx           ; kept: the day's read below overwrites it
        mov [bp+0],dx
        mov ah,2Ah
        int 21h
        pop ax
        pop bx
        cmp bx,cx
        jne .again
        cmp ax,dx
        jne .again
        mov al,[bp+1]
        xor ah,ah
        mov [bp+0],ax           ; tm_sec
        mov al,[bp+4]
        mov [bp+2],ax           ; tm_min
        mov al,[bp+5]
        mov [bp+4],ax           ; tm_hour
        mov al,dl
        mov [bp+6],ax           ; tm_mday
        mov al,dh
        dec ax
        mov [bp+8],ax           ; tm_mon
        sub cx,1900
        mov [bp+10],cx          ; tm_year
        push bp                 ; the record
        mov ax,_@_timeacc
        push ax
        mov al,2
        xor cx,cx
        call _@_tmsecs
        add sp,4
        mov ax,[_@_timeacc]
        mov dx,[_@_timeacc+2]
        or bx,bx
        jz .fits
        mov ax,-1               ; past 2038-01-19 03:14:07: no time_t
        mov dx,ax
.fits:  add sp,18
        pop bp
        mov si,sp
        mov si,[si+2]           ; tp
        or si,si
        jz .done
        mov [si],ax
        mov [si+2],dx
.done:  mov bx,ax
        xor cx,cx
        ret
_@_timeacc: dw 0,0

; mktime(tm): the time_t of the broken-down time at tm, each field taken
; whatever its range (61 seconds, month 14, day 0 or -40); the fields are
; then set to the same instant in their ranges, with tm_wday and tm_yday
; filled in and tm_isdst 0. -1 (and tm as it was) when the instant is not
; a time_t.
_@mktime:
        mov si,sp
        push word [si+2]        ; tm
        mov ax,_@_mkacc
        push ax
        mov al,2
        xor cx,cx
        call _@_mktime
        add sp,4
        mov ax,-1
        mov dx,ax
        or bx,bx
        jnz .done
        mov ax,[_@_mkacc]
        mov dx,[_@_mkacc+2]
.done:  mov bx,ax
        xor cx,cx
        ret
_@_mkacc: dw 0,0

; difftime(a, b): a - b in seconds, a long (there is no floating point).
; Two times more than 68 years apart give LONG_MAX or LONG_MIN.
_@difftime:
        mov si,sp               ; [si+8] a's high word, [si+6] its low one
        mov ax,[si+6]
        mov dx,[si+8]
        sub ax,[si+2]
        sbb dx,[si+4]
        jno .done
        mov ax,-1               ; the sign came out wrong: a negative
        mov dx,7FFFh            ; difference is one above LONG_MAX
        js .done
        xor ax,ax
        mov dx,8000h
.done:  mov bx,ax
        xor cx,cx
        ret

; _lmad(acc, m, n): the long at acc (two words, low first) becomes
; acc * m + n, m and n ints. 0, or 1 when the result does not fit in a long
; (acc is then as it was). The product is worked out in 48 bits, so n may
; bring a product just outside a long back into it (-2147483700 + 52).
_@_lmad:
        push bp
        mov bp,sp               ; [bp+8] acc, [bp+6] m, [bp+4] n
        push di
        mov si,[bp+8]
        mov ax,[si]
        mov dx,[si+2]
        mov bx,[bp+6]
        mov cx,dx
        xor cx,bx
        push cx                 ; its sign bit: the product is negative
        or dx,dx
        jns .accpos
        neg dx
        neg ax
        sbb dx,0
.accpos:
        or bx,bx
        jns .mpos
        neg bx
.mpos:  mov cx,dx               ; |acc| in CX:AX, |m| in BX
        mul bx
        mov di,ax
        mov ax,cx
        mov cx,dx
        mul bx
        add cx,ax
        adc dx,0                ; |acc * m| in DX:CX:DI
        pop ax
        or ax,ax
        jns .add
        not di
        not cx
        not dx
        add di,1
        adc cx,0
        adc dx,0
.add:   mov bx,dx
        mov ax,[bp+4]
        cwd
        add di,ax
        adc cx,dx
        adc bx,dx               ; acc * m + n in BX:CX:DI
        mov ax,cx
        cwd
        cmp bx,dx               ; a long when BX only extends CX's sign
        jne .over
        mov [si],di
        mov [si+2],cx
        xor bx,bx
        jmp .end
.over:  mov bx,1
.end:   xor cx,cx
        pop di
        pop bp
        ret

; _lsplit(tp, f): splits the time_t at tp into f[0] days since 1970-01-01
; (negative before it), f[1] hours, f[2] minutes and f[3] seconds of that
; day. 86400 is 675 * 128: the seconds, made unsigned by adding 24856 days
; when negative, are shifted right 7 bits and then divided by 675.
_@_lsplit:
        push bp
        mov bp,sp               ; [bp+6] tp, [bp+4] f
        push di
        mov si,[bp+6]
        mov ax,[si]
        mov dx,[si+2]
        xor bx,bx
        or dx,dx
        jns .pos
        add ax,2400h            ; 24856 * 86400 is 80012400h
        adc dx,8001h
        mov bx,24856
.pos:   push bx
        mov cx,ax
        and cx,127              ; the seconds below 128
        mov bx,7
.shift: shr dx,1
        rcr ax,1
        dec bx
        jnz .shift
        mov di,675
        div di                  ; AX days, DX the 128-second units left
        pop bx
        sub ax,bx
        mov si,[bp+4]
        mov [si],ax
        mov ax,dx
        mov di,128
        mul di
        add ax,cx
        adc dx,0                ; the second of the day, 0 to 86399
        mov di,3600
        div di
        mov [si+2],ax
        mov ax,dx
        xor dx,dx
        mov di,60
        div di
        mov [si+4],ax
        mov [si+6],dx
        xor cx,cx
        pop di
        pop bp
        ret
