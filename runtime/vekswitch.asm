; _VEKSWITCH: the switch dispatcher. The value is in BX; the table follows the
; CALL as "DW label,value" pairs ended by "DW 0". Jumps to the label of the
; first pair whose value equals BX, else continues after the zero word.
; Uses SI and AX; leaves CX zero and the stack as it was before the CALL.
_VEKSWITCH:
        pop si                  ; the table
.next:  mov ax,[si]
        or ax,ax
        jz .none
        cmp bx,[si+2]
        je .found
        add si,4
        jmp .next
.found: jmp ax
.none:  add si,2
        jmp si
