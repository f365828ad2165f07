; The 32-bit operations the 8086 has no instruction for, as the compiled
; code calls them for long operands: the caller pushes the left operand
; (high word, then low word), loads the right one into DX:BX (DX high; for
; a shift the count in BX) and CALLs. The result comes back in DX:BX; the
; routine removes the four pushed bytes (RET 4), leaves CX zero and BP as
; it was, and may destroy AX, SI and DI. The pushed words are the
; routine's own until it returns, so the dividend's are worked on in place.
;
; _lmul          a * b, modulo 2^32 (the same bits for signed and unsigned)
; _ldiv, _lmod   signed a / b and a % b: the quotient truncated toward zero,
;                the remainder with the dividend's sign; LONG_MIN / -1 is
;                LONG_MIN (and LONG_MIN % -1 is 0)
; _ludiv, _lumod unsigned a / b and a % b
; _lshl          a << n
; _lshr, _lushr  a >> n, signed (copies of the sign come in) and unsigned
;
; A shift count is the whole of BX taken as unsigned: from 32 up, << and
; unsigned >> give 0 and signed >> gives the sign in all 32 bits. A divisor
; of 0 executes a DIV by zero, the machine's divide fault, as an int
; division by zero does.

_@_lmul:
        mov si,sp
        mov cx,dx               ; b's high word
        mov ax,[si+4]
        mul bx                  ; a.high * b.low: only its low word counts
        mov di,ax
        jcxz .low               ; b an unsigned word, as a widened int often is
        mov ax,[si+2]
        mul cx                  ; a.low * b.high, likewise
        add di,ax
.low:   mov ax,[si+2]
        mul bx                  ; a.low * b.low, all 32 bits
        add dx,di
        mov bx,ax
        xor cx,cx
        ret 4

_@_ludiv:
        mov si,sp
        call _@_ldivide
        mov dx,di
        mov bx,ax
        ret 4

_@_lumod:
        mov si,sp
        call _@_ldivide
        ret 4

_@_ldiv:
        mov si,sp
        mov ax,[si+4]
        xor ax,dx               ; the quotient's sign: the signs differ
        push ax
        call _@_lmagnitudes
        call _@_ldivide
        mov dx,di
        mov bx,ax
        jmp _@_lsigned

_@_lmod:
        mov si,sp
        push word [si+4]        ; the remainder's sign: the dividend's
        call _@_lmagnitudes
        call _@_ldivide
; Gives DX:BX the sign pushed (in the word's top bit), then returns from
; the signed division.
_@_lsigned:
        pop ax
        or ax,ax
        jns .done
        neg dx
        neg bx
        sbb dx,0
.done:  ret 4

; Makes both operands of a signed division their magnitudes: the dividend
; at [SI+2] in place and DX:BX. LONG_MIN stays 80000000h, which is its
; magnitude as an unsigned number.
_@_lmagnitudes:
        or dx,dx
        jns .left
        neg dx
        neg bx
        sbb dx,0
.left:  cmp word [si+4],0
        jge .done
        neg word [si+4]
        neg word [si+2]
        sbb word [si+4],0
.done:  ret

; Unsigned division of the dividend at [SI+2] (low word) and [SI+4] by
; DX:BX. Out: the quotient in DI:AX, the remainder in DX:BX, CX zero.
; Keeps BP.
_@_ldivide:
        or dx,dx
        jnz .wide
        ; A one-word divisor: the high word's remainder goes on into the
        ; division of the low word, so each DIV's quotient fits.
        mov ax,[si+4]
        div bx
        mov di,ax
        mov ax,[si+2]
        div bx
        mov bx,dx
        xor dx,dx
        xor cx,cx
        ret
        ; A divisor of two words: the quotient has one. The divisor and
        ; the dividend shifted right together until the divisor fits in a
        ; word (from 8000h up) give, by one DIV, an estimate q' that is the
        ; quotient or one more; the remainder with q' tells which.
.wide:  push bp
        push dx
        push bx
        mov cx,dx
        mov dx,[si+4]
        mov ax,[si+2]
        or ch,ch
        jz .bits
        mov bl,bh               ; eight places at once
        mov bh,cl
        mov cl,ch
        xor ch,ch
        mov al,ah
        mov ah,dl
        mov dl,dh
        xor dh,dh               ; CX stays not zero: the old CH
.bits:  shr dx,1
        rcr ax,1
        shr cx,1
        rcr bx,1                ; RCR leaves ZF as SHR CX set it
        jnz .bits
        div bx                  ; cannot overflow: DX < 8000h <= BX
        mov bp,ax
        pop bx                  ; the divisor again, in CX:BX
        pop cx
        mul cx                  ; q' * divisor.high
        push dx                 ; not zero: q' * divisor passes 2^32
        xchg ax,di
        mov ax,bp
        mul bx
        add dx,di               ; DX:AX = q' * divisor, modulo 2^32
        pop di
        adc di,0
        sub [si+2],ax           ; the dividend becomes the remainder
        sbb [si+4],dx
        adc di,0                ; not zero: q' is one too many
        jz .exact
        dec bp
        add [si+2],bx
        adc [si+4],cx
.exact: mov bx,[si+2]
        mov dx,[si+4]
        mov ax,bp
        xor di,di
        xor cx,cx
        pop bp
        ret

_@_lshl:
        mov cx,bx
        cmp cx,32
        jae .zero
        mov si,sp
        mov ax,[si+2]
        mov dx,[si+4]
        cmp cl,16
        jb .part
        mov dx,ax
        xor ax,ax
        sub cl,16
.part:  jcxz _@_lshiftend
        mov di,ax               ; the bits that cross into the high word
        shl ax,cl
        shl dx,cl
        neg cl
        add cl,16
        shr di,cl
        or dx,di
        jmp _@_lshiftend
.zero:  xor ax,ax
        xor dx,dx
        jmp _@_lshiftend

_@_lushr:
        xor di,di               ; zeros come in from the left
        jmp _@_lright

_@_lshr:
        mov di,-1               ; copies of the sign come in
; DX:AX, the pushed operand, shifted right by BX places, the sign's copies
; coming in from the left where DI is FFFFh.
_@_lright:
        mov si,sp
        mov ax,[si+2]
        mov dx,[si+4]
        mov si,dx
        mov cl,15
        sar si,cl
        and si,di               ; the word whose bits come in
        mov cx,bx
        cmp cx,32
        jae .fill
        cmp cl,16
        jb .part
        mov ax,dx
        mov dx,si
        sub cl,16
.part:  jcxz _@_lshiftend
        mov di,dx               ; the bits that cross into the low word
        shr ax,cl
        shr dx,cl
        neg cl
        add cl,16
        shl di,cl
        or ax,di
        shl si,cl
        or dx,si
        jmp _@_lshiftend
.fill:  mov ax,si
        mov dx,si
_@_lshiftend:
        mov bx,ax
        xor cx,cx
        ret 4
