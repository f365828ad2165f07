; clock(): the hundredths of a second (CLOCKS_PER_SEC, 100) since the
; program first called clock, which gets 0, read from the DOS clock (INT 21h
; function 2Ch); a long in DX:AX, its low word in BX too. A run that passes
; midnight goes on counting.
_@clock:
        mov ah,2Ch
        int 21h                 ; CH hour, CL minute, DH second, DL hundredth
        push dx
        mov al,ch
        mov ah,60
        mul ah
        xor ch,ch
        add ax,cx               ; minutes since midnight
        mov bx,6000
        mul bx                  ; DX:AX their hundredths
        pop cx                  ; CH second, CL hundredth
        push dx
        push ax
        mov al,ch
        mov ah,100
        mul ah
        xor ch,ch
        add ax,cx
        pop bx
        pop dx
        add ax,bx
        adc dx,0                ; DX:AX hundredths since midnight
        cmp byte [_@_clockset],0
        jne .since
        mov [_@_clock0],ax
        mov [_@_clock0+2],dx
        mov byte [_@_clockset],1
.since: sub ax,[_@_clock0]
        sbb dx,[_@_clock0+2]
        jns .done
        add ax,8640000 & 0FFFFh ; a day's hundredths
        adc dx,8640000 >> 16
.done:  mov bx,ax
        xor cx,cx
        ret
_@_clock0: dw 0,0
_@_clockset: db 0
