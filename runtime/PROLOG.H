; PROLOG.H: the head of every translated module (NASM syntax).
; One flat .COM in the tiny model: CS = DS = ES = SS, the image loaded at
; offset 100h right after the 256-byte program segment prefix.
CPU 8086
BITS 16
ORG 100h
