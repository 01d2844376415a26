# Instruction forms for the emulator's length test: each entry is a length byte, then one instruction
# of that length as the assembler encodes it. Jumps and calls go to the next entry, so every entry ends
# at the following one. Linked at 0; the test runs it at 1000:0000 with small odd registers (no divisor
# is zero) and data bytes of 0x01.
.code16
.arch i8086

.macro I insn:vararg
    .byte 2f - 1f
1:  \insn
2:
.endm

.text
.globl _start
_start:
# every ModRM form on one operation
I addb %al, (%bx,%si)
I addb %al, (%bx,%di)
I addb %al, (%bp,%si)
I addb %al, (%bp,%di)
I addb %al, (%si)
I addb %al, (%di)
I addb %al, 0x1234
I addb %al, (%bx)
I addb %al, 0x12(%bx,%si)
I addb %al, -0x12(%bp)
I addb %al, 0x7f(%di)
I addb %al, 0x1234(%bx,%di)
I addb %al, 0x1234(%bp)
I addb %al, -0x1234(%si)
I addb %cl, %dh
I addw %ax, %bx
I addw 0x10(%bx), %cx
I addb 0x1234, %dl
# the arithmetic and logic families, every operand form
I adcw %cx, 4(%bp,%si)
I sbbb 2(%bx), %ah
I andw %si, %di
I subb 0x1234, %bl
I xorw -1(%bx,%di), %dx
I cmpb %ch, (%si)
I orw 0x200(%bx), %bp
I addb $0x12, %al
I addw $0x1234, %ax
I orb $0x12, %al
I orw $0x1234, %ax
I adcb $1, %al
I adcw $0x100, %ax
I sbbb $1, %al
I sbbw $0x100, %ax
I andb $0x7f, %al
I andw $0x7fff, %ax
I subb $3, %al
I subw $0x300, %ax
I xorb $0x55, %al
I xorw $0x5555, %ax
I cmpb $9, %al
I cmpw $0x999, %ax
I addb $0x12, (%bx)
I addb $0x12, 0x1234
I addb $0x12, 0x12(%bp)
I addb $0x12, 0x1234(%bp,%di)
I addb $0x12, %cl
I addw $0x1234, (%bx)
I addw $0x1234, 0x1234
I addw $0x1234, 0x12(%si)
I addw $0x1234, 0x1234(%bx)
I addw $0x1234, %dx
I addw $0x12, (%bx)
I addw $-2, 0x1234
I addw $0x12, 0x12(%bx,%si)
I addw $0x12, 0x1234(%di)
I subw $5, %sp
I cmpw $-1, %bx
I .byte 0x82, 0xC1, 0x05
I .byte 0x82, 0x06, 0x34, 0x12, 0x05
# INC, DEC, NEG, NOT, MUL, IMUL, DIV, IDIV, TEST
I incw %ax
I decw %di
I incb %cl
I decb 0x1234
I incw 0x12(%bx)
I decw 0x1234(%bp)
I negb %al
I negw 0x12(%si)
I notb (%bx)
I notw %dx
I mulb %cl
I mulw 0x1234
I imulb 0x12(%bx)
I imulw %si
I divb %cl
I divw (%bx)
I idivb 0x1234
I idivw %cx
I testb $0x12, %al
I testw $0x1234, %ax
I testb $0x12, %bl
I testb $0x12, 0x1234
I testw $0x1234, 0x12(%bp)
I testw $0x1234, %cx
I testb %al, %bl
I testw %cx, 0x1234(%bx)
# moves
I movb %al, %cl
I movw %ax, 0x1234
I movb 0x12(%bx), %dh
I movw 0x1234(%bp,%si), %sp
I movb 0x1234, %al
I movw 0x1234, %ax
I movb %al, 0x1234
I movw %ax, 0x1234
I movb $0x12, %al
I movb $0x12, %bh
I movw $0x1234, %ax
I movw $0x1234, %di
I movb $0x12, (%bx)
I movb $0x12, 0x1234
I movb $0x12, 0x12(%bx,%si)
I movb $0x12, 0x1234(%di)
I movw $0x1234, %cx
I movw $0x1234, 0x1234
I movw $0x1234, 0x12(%bp)
I movw $0x1234, 0x1234(%bx,%di)
I movw %es, %ax
I movw %ss, 0x1234
I movw %ax, %es
I movw 0x12(%bx), %ds
I leaw 0x1234(%bx,%si), %ax
I leaw (%bp), %cx
I xchgw %ax, %bx
I xchgw %cx, %dx
I xchgb %al, 0x1234
I xchgw %si, 0x12(%bx)
I nop
I lesw 0x1234, %bx
I ldsw 0x12(%bx), %si
I xlat
I cbtw
I cwtd
# stack
I pushw %ax
I popw %bx
I pushw %sp
I popw %cx
I pushw %es
I popw %es
I pushw %cs
I pushw %ss
I popw %ss
I pushw %ds
I popw %ds
I pushw 0x1234
I pushw 0x12(%bx)
I popw 0x1234
I popw %dx
I pushf
I popf
I lahf
I sahf
# shifts and rotates, by 1 and by CL
I rolb %al
I rorw 0x1234
I rclb 0x12(%bx)
I rcrw 0x1234(%bp)
I shlb %cl, %bl
I shrw %cl, 0x1234
I sarb %cl, 0x12(%si)
I sarw %cx
I .byte 0xD0, 0xF0
# decimal and ASCII adjusts
I daa
I das
I aaa
I aas
I aam
I aad
I .byte 0xD5, 0x07
# flags
I clc
I stc
I cmc
I cli
I sti
I cld
I std
I .byte 0xD6
# string operations without a repeat
I movsb
I movsw
I cmpsb
I cmpsw
I stosb
I stosw
I lodsb
I lodsw
I scasb
I scasw
# ports
I inb $0x40, %al
I inw $0x60, %ax
I inb %dx, %al
I inw %dx, %ax
I outb %al, $0x80
I outw %ax, $0x80
I outb %al, %dx
I outw %ax, %dx
# jumps to the next entry, taken or not
I jo 3f
3:
I jno 3f
3:
I jc 3f
3:
I jnc 3f
3:
I jz 3f
3:
I jnz 3f
3:
I jbe 3f
3:
I ja 3f
3:
I js 3f
3:
I jns 3f
3:
I jp 3f
3:
I jnp 3f
3:
I jl 3f
3:
I jge 3f
3:
I jle 3f
3:
I jg 3f
3:
I .byte 0x64, 0x00
I loop 3f
3:
I loopz 3f
3:
I loopnz 3f
3:
I jcxz 3f
3:
I jmp 3f
3:
I .byte 0xE9, 0x00, 0x00
I call 3f
3:
I ljmp $0x1000, $3f
3:
I lcall $0x1000, $3f
3:
I into
# nothing done
I wait
I hlt
I lock
I .byte 0xF1
I .byte 0xD8, 0xC0
I .byte 0xDC, 0x06, 0x34, 0x12
I .byte 0xDF, 0x47, 0x12
# the end of the list
    .byte 0
