; PROLOG.H: the head of every translated module (NASM syntax).
; One flat .COM in the tiny model: CS = DS = ES = SS, the image loaded at
; offset 100h right after the 256-byte program segment prefix.
CPU 8086
BITS 16
ORG 100h
; The image is .text. Zero-filled data is reserved in .bss, which follows
; the image in memory but is not in the file; the start-up clears it. Every
; file included leaves .text the current section.
section .bss nobits align=2
section .text
