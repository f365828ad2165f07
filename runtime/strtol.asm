; strtol(s, endp, base) and strtoul(s, endp, base): the number at the start
; of s: blanks, an optional sign, then digits in the base (2 to 36, letters
; of either case from 10 up; base 0 reads 0x or 0X before a hexadecimal
; number, 0 before an octal one and decimal otherwise; base 16 also takes
; 0x). A long, in DX:AX, and its low word in BX as well. When endp is not
; NULL, *endp is the byte after the last digit, or s when there is none.
; A value out of range gives LONG_MAX or LONG_MIN (strtol), ULONG_MAX
; (strtoul), and errno ERANGE (34); another base gives 0 and errno EINVAL
; (22). strtoul takes a '-' too and negates the number, as C says.
; atol(s): strtol(s, NULL, 10).
; labs(n): the absolute value of the long n (LONG_MIN stays itself).
_@strtoul:
        call _@_strtonum
        or cl,cl
        jnz .range
        or ch,ch
        jz _@_strtoend
        neg dx
        neg ax
        sbb dx,0
        jmp _@_strtoend
.range: mov word [_@errno],34
        jmp _@_strtoend

_@strtol:
        call _@_strtonum
        or ch,ch
        jnz .minus
        or cl,cl
        jnz .max
        or dx,dx
        jns _@_strtoend         ; at most 7FFFFFFFh
.max:   mov ax,-1
        mov dx,7FFFh
        jmp .range
.minus: or cl,cl
        jnz .min
        cmp dx,8000h
        jb .negate
        ja .min
        or ax,ax
        jz .negate              ; 80000000h is LONG_MIN, negated or not
.min:   xor ax,ax
        mov dx,8000h
.range: mov word [_@errno],34
        jmp _@_strtoend
.negate:
        neg dx
        neg ax
        sbb dx,0
; Stores the end, DI, at *endp unless endp is NULL; BX = AX, CX zero.
_@_strtoend:
        mov si,sp
        mov si,[si+4]
        or si,si
        jz .none
        mov [si],di
.none:  mov bx,ax
        xor cx,cx
        ret

_@atol:
        mov si,sp
        mov si,[si+2]
        push si                 ; s
        xor ax,ax
        push ax                 ; endp: NULL
        mov ax,10
        push ax                 ; base
        mov al,3
        call _@strtol
        add sp,6
        ret

_@labs:
        mov si,sp
        mov ax,[si+2]           ; the low word, pushed last
        mov dx,[si+4]
        or dx,dx
        jns .done
        neg dx
        neg ax
        sbb dx,0
.done:  mov bx,ax
        xor cx,cx
        ret

; _@_strtonum: the common part of strtol and strtoul, called first thing,
; so their arguments lie two bytes further up. Out: DX:AX the number's magnitude, CL 1 when it did not fit in
; 32 bits (DX:AX is then FFFFFFFFh), CH 1 after a '-', DI the end. Keeps BP.
; The number grows in BP:DI; the end so far is kept in _@_strend.
_@_strtonum:
        mov si,sp
        mov bx,[si+4]           ; the base
        mov si,[si+8]           ; the text
        push bp
        mov [_@_strend],si      ; no digit: the end is the text itself
        xor cx,cx
        xor bp,bp
        xor di,di
.blank: lodsb
        cmp al,' '
        je .blank
        cmp al,9
        jb .sign
        cmp al,13
        jbe .blank
.sign:  cmp al,'-'
        jne .plus
        mov ch,1
        jmp .signed
.plus:  cmp al,'+'
        jne .base
.signed:
        lodsb
.base:  cmp bx,36               ; unsigned: a negative base is out too
        ja .bad
        cmp bx,1
        je .bad
        test bx,0FFEFh          ; base 0 or 16: a 0x may come first
        jnz .digits
        cmp al,'0'
        jne .decimal
        mov ah,[si]
        or ah,20h
        cmp ah,'x'
        jne .octal
        mov al,[si+1]           ; 0x counts only before a hex digit
        call _@_digit
        cmp al,16
        jae .octal
        mov bx,16
        inc si
        lodsb
        jmp .digits
.octal: mov al,'0'
        or bx,bx
        jnz .digits
        mov bx,8
        jmp .digits
.decimal:
        or bx,bx
        jnz .digits
        mov bx,10
.digits:
        call _@_digit
        xor ah,ah
        cmp ax,bx
        jae .end
        mov [_@_strend],si      ; past this digit
        or cl,cl
        jnz .next               ; too big already: only the end moves on
        push ax
        mov ax,bp
        mul bx
        jc .over_pop
        mov bp,ax
        mov ax,di
        mul bx
        add bp,dx
        jc .over_pop
        pop dx
        add ax,dx
        adc bp,0
        jc .over
        mov di,ax
.next:  lodsb
        jmp .digits
.over_pop:
        pop ax
.over:  mov cl,1
        jmp .next
.end:   mov ax,di
        mov dx,bp
        or cl,cl
        jz .done
        mov ax,-1
        mov dx,ax
.done:  mov di,[_@_strend]
        pop bp
        ret
.bad:   mov word [_@errno],22
        xor ax,ax
        xor dx,dx
        xor cx,cx
        jmp .done

; _@_digit: the value of the digit in AL (0 to 35, letters of either case
; from 10), or 0FFh or another value above 35 for any other byte.
_@_digit:
        cmp al,'9'
        jbe .number
        or al,20h
        cmp al,'a'
        jb .none
        cmp al,'z'
        ja .none
        sub al,'a'-10
        ret
.number:
        sub al,'0'              ; a byte below '0' wraps above 35
        ret
.none:  mov al,0FFh
        ret

_@_strend: dw 0
