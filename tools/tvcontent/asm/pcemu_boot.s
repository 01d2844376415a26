# The program on our boot disks (no operating system): it loads the rest of itself, checks the machine
# and its BIOS, and echoes keys until Esc, which restarts the machine. Linked at 0000:7C00.
.code16
.arch i8086

.set PASS_BYTES, 0x500          # one byte a check: 'P' passed, 'F' failed
.set CHECKS, 10
.set PHASE, 0x50E               # 1: the scroll lines are up; 2: waiting for keys
.set TICK_COUNT, 0x46C
.set TEST_SECTOR, 16            # four sectors, each byte the sector's number
.set WRITE_SECTOR, 1000
.set REST_SECTORS, 15           # the program after its boot sector
.set BUFFER, 0x1000
.set BUFFER2, 0x1800

.text
.globl _start
_start:
    cli
    xorw %ax, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movw $0x7C00, %sp
    sti
    cld
    movb %dl, boot_drive
    movw $0x0200 + REST_SECTORS, %ax
    movw $0x7E00, %bx
    movw $0x0002, %cx
    xorb %dh, %dh
    int $0x13
    jc 1f
    jmp main
1:  movw $0x0E21, %ax
    int $0x10
2:  hlt
    jmp 2b

boot_drive:
    .byte 0

    .org 510
    .word 0xAA55

main:
    movb $0, PHASE
    movw $0x0003, %ax
    int $0x10
    call clear_below
    # More than a screen of lines: the page scrolls.
    xorw %cx, %cx
1:  movw $msg_scroll, %si
    call puts
    movw %cx, %ax
    call print_dec2
    call newline
    incw %cx
    cmpw $30, %cx
    jb 1b
    movb $1, PHASE
    movw $3, %cx
    call wait_ticks
    # A cursor far below the screen: nothing written there shows.
    movb $0x02, %ah
    movw $0xFF00, %dx
    xorb %bh, %bh
    int $0x10
    movw $msg_lost, %si
    call puts

    movw $0x0003, %ax
    int $0x10
    movw $msg_banner, %si
    call puts
    call newline
    call banner_direct
    movb $0x02, %ah
    movw $0x0300, %dx
    xorb %bh, %bh
    int $0x10
    call self_check
    call disk_checks
    call show_time
    call show_disk
    movw $msg_keys, %si
    call puts
    movb $2, PHASE
echo:
    xorb %ah, %ah
    int $0x16
    cmpb $27, %al
    je restart
    call putc
    jmp echo
restart:
    ljmp $0, $0

# ---- output ----

putc:
    push %ax
    push %bx
    movb $0x0E, %ah
    xorb %bh, %bh
    int $0x10
    pop %bx
    pop %ax
    ret

newline:
    push %ax
    movb $13, %al
    call putc
    pop %ax
    ret

# The host keeps 204 rows of text and frames every cell of it that holds a printable character, the
# spaces it starts with included, over the memory picture and over the characters it draws below it.
# Zeros from row 26 to the end of those rows leave only the page's own rows framed (row 25 cannot be
# written without scrolling the page). The BIOS shows these rows nowhere.
.set HOST_ROWS_CELLS, 16384
clear_below:
    push %ax
    push %bx
    push %cx
    push %dx
    movb $0x02, %ah
    movw $0x1A00, %dx
    xorb %bh, %bh
    int $0x10
    movw $HOST_ROWS_CELLS - 26 * 80, %cx
    movw $0x0E00, %ax
1:  int $0x10
    loop 1b
    movb $0x02, %ah
    xorw %dx, %dx
    int $0x10
    pop %dx
    pop %cx
    pop %bx
    pop %ax
    ret

# The zero-terminated text at DS:SI.
puts:
    push %ax
    push %si
1:  lodsb
    testb %al, %al
    jz 2f
    call putc
    jmp 1b
2:  pop %si
    pop %ax
    ret

# AX (0 to 99) as two digits.
print_dec2:
    push %ax
    aam
    addw $0x3030, %ax
    xchgb %ah, %al
    call putc
    xchgb %ah, %al
    call putc
    pop %ax
    ret

# AL as two hexadecimal digits (BCD shows as decimal).
print_hex8:
    push %ax
    push %cx
    movb %al, %ah
    movb $4, %cl
    shrb %cl, %al
    call hex_digit
    movb %ah, %al
    andb $0x0F, %al
    call hex_digit
    pop %cx
    pop %ax
    ret
hex_digit:
    push %ax
    addb $'0', %al
    cmpb $'9', %al
    jbe 1f
    addb $'A' - '9' - 1, %al
1:  call putc
    pop %ax
    ret

# DX:AX in decimal.
print_dec32:
    push %ax
    push %bx
    push %cx
    push %dx
    push %si
    push %di
    xorw %cx, %cx
    movw $10, %bx
1:  push %ax
    movw %dx, %ax
    xorw %dx, %dx
    divw %bx
    movw %ax, %di
    pop %ax
    divw %bx
    push %dx
    incw %cx
    movw %di, %dx
    movw %ax, %si
    orw %dx, %si
    jnz 1b
2:  pop %ax
    addb $'0', %al
    call putc
    loop 2b
    pop %di
    pop %si
    pop %dx
    pop %cx
    pop %bx
    pop %ax
    ret

# A line written straight into the text page, on row 1.
banner_direct:
    push %ax
    push %si
    push %di
    push %es
    movw $0xB800, %ax
    movw %ax, %es
    movw $160, %di
    movw $msg_direct, %si
    movb $0x0F, %ah
1:  lodsb
    testb %al, %al
    jz 2f
    stosw
    jmp 1b
2:  pop %es
    pop %di
    pop %si
    pop %ax
    ret

# Waits for CX timer ticks.
wait_ticks:
    push %ax
1:  movw TICK_COUNT, %ax
2:  sti
    hlt
    cmpw TICK_COUNT, %ax
    je 2b
    loop 1b
    pop %ax
    ret

# ---- the self-check: each check returns CF clear when it passed ----

self_check:
    movw $msg_check, %si
    call puts
    xorw %bx, %bx
1:  push %bx
    shlw $1, %bx
    call *checks(%bx)
    pop %bx
    movb $'P', %al
    jnc 2f
    movb $'F', %al
2:  movb %al, PASS_BYTES(%bx)
    call putc
    incw %bx
    cmpw $CHECKS, %bx
    jb 1b
    call newline
    ret

checks:
    .word check_rep_zero, check_rep_three, check_div_zero, check_div_overflow, check_mul
    .word check_imul, check_daa, check_das, check_far, check_loop

# Four bytes of 0x11 at `copied`.
copy_reset:
    movw $0x1111, copied
    movw $0x1111, copied + 2
    ret

# REP MOVSB with CX 0 moves nothing and leaves SI and DI.
check_rep_zero:
    call copy_reset
    movw $source, %si
    movw $copied, %di
    xorw %cx, %cx
    rep movsb
    testw %cx, %cx
    jnz 9f
    cmpw $source, %si
    jne 9f
    cmpw $copied, %di
    jne 9f
    cmpb $0x11, copied
    jne 9f
    clc
    ret
9:  stc
    ret

# REP MOVSB with CX 3 moves three bytes and ends with CX 0.
check_rep_three:
    call copy_reset
    movw $source, %si
    movw $copied, %di
    movw $3, %cx
    rep movsb
    testw %cx, %cx
    jnz 9f
    cmpw $source + 3, %si
    jne 9f
    cmpw $copied + 3, %di
    jne 9f
    movw source, %ax
    cmpw copied, %ax
    jne 9f
    movb source + 2, %al
    cmpb copied + 2, %al
    jne 9f
    cmpb $0x11, copied + 3
    jne 9f
    clc
    ret
9:  stc
    ret

# Interrupt 0 counted at `faults` while the check runs.
hook_divide:
    movb $0, faults
    movw 0, %ax
    movw %ax, old_divide
    movw 2, %ax
    movw %ax, old_divide + 2
    movw $divide_trap, 0
    movw $0, 2
    ret
unhook_divide:
    push %ax
    movw old_divide, %ax
    movw %ax, 0
    movw old_divide + 2, %ax
    movw %ax, 2
    pop %ax
    ret
divide_trap:
    incb %cs:faults
    iret

# DIV by zero raises interrupt 0 and leaves AX.
check_div_zero:
    call hook_divide
    movw $0x1234, %ax
    xorb %bl, %bl
    divb %bl
    call unhook_divide
    cmpb $1, faults
    jne 9f
    cmpw $0x1234, %ax
    jne 9f
    clc
    ret
9:  stc
    ret

# A quotient too large for AL (and for AX) raises interrupt 0 and leaves AX.
check_div_overflow:
    call hook_divide
    movw $0x1000, %ax
    movb $2, %bl
    divb %bl
    movw %ax, %si
    movw $0x0002, %dx
    movw $0x0000, %ax
    movw $1, %bx
    divw %bx
    call unhook_divide
    cmpb $2, faults
    jne 9f
    cmpw $0x1000, %si
    jne 9f
    testw %ax, %ax
    jnz 9f
    cmpw $2, %dx
    jne 9f
    clc
    ret
9:  stc
    ret

# CX = CF (bit 0) and OF (bit 11) of the flags as they are.
carry_overflow:
    pushf
    pop %cx
    andw $0x0801, %cx
    ret

# MUL sets CF and OF exactly when the high half is used.
check_mul:
    movb $0x10, %al
    movb $0x10, %bl
    mulb %bl
    call carry_overflow
    cmpw $0x0100, %ax
    jne 9f
    cmpw $0x0801, %cx
    jne 9f
    movb $2, %al
    movb $3, %bl
    mulb %bl
    call carry_overflow
    cmpw $6, %ax
    jne 9f
    testw %cx, %cx
    jnz 9f
    movw $0x0100, %ax
    movw $0x0100, %bx
    mulw %bx
    call carry_overflow
    cmpw $1, %dx
    jne 9f
    testw %ax, %ax
    jnz 9f
    cmpw $0x0801, %cx
    jne 9f
    clc
    ret
9:  stc
    ret

# IMUL sets CF and OF exactly when the product does not fit the low half as a signed number.
check_imul:
    movb $0xC0, %al
    movb $2, %bl
    imulb %bl
    call carry_overflow
    cmpw $0xFF80, %ax
    jne 9f
    testw %cx, %cx
    jnz 9f
    movb $0x40, %al
    movb $2, %bl
    imulb %bl
    call carry_overflow
    cmpw $0x0080, %ax
    jne 9f
    cmpw $0x0801, %cx
    jne 9f
    movw $0x4000, %ax
    movw $2, %bx
    imulw %bx
    call carry_overflow
    cmpw $0x8000, %ax
    jne 9f
    testw %dx, %dx
    jnz 9f
    cmpw $0x0801, %cx
    jne 9f
    movw $0xC000, %ax
    movw $2, %bx
    imulw %bx
    call carry_overflow
    cmpw $0x8000, %ax
    jne 9f
    cmpw $0xFFFF, %dx
    jne 9f
    testw %cx, %cx
    jnz 9f
    clc
    ret
9:  stc
    ret

# The flags for SAHF from BH (bit 0 CF, bit 1 AF) and AL = BL.
adjust_input:
    movb %bh, %ah
    andb $2, %ah
    shlb $1, %ah
    shlb $1, %ah
    shlb $1, %ah
    movb %bh, %dl
    andb $1, %dl
    orb %dl, %ah
    movb %bl, %al
    ret

# SF, ZF and PF of CL into CH.
adjust_szp:
    push %ax
    orb %cl, %cl
    lahf
    andb $0xC4, %ah
    orb %ah, %ch
    pop %ax
    ret

# DAA and DAS against the processor manuals' description, for every AL with every AF and CF: BP runs
# the instruction, SI the description.
check_daa:
    movw $run_daa, %bp
    movw $daa_model, %si
    jmp check_adjust
check_das:
    movw $run_das, %bp
    movw $das_model, %si
check_adjust:
    xorw %bx, %bx
1:  call adjust_input
    call *%bp
    movw %ax, %di
    call *%si
    movw %di, %ax
    cmpb %cl, %al
    jne 9f
    andb $0xD5, %ah
    cmpb %ch, %ah
    jne 9f
    incw %bx
    cmpw $0x400, %bx
    jb 1b
    clc
    ret
9:  stc
    ret

run_daa:
    sahf
    daa
    lahf
    ret
run_das:
    sahf
    das
    lahf
    ret

# From BL = AL and BH (bit 0 CF, bit 1 AF): CL = the new AL, CH = the new flags as LAHF has them.
daa_model:
    movb %bl, %cl
    xorb %ch, %ch
    movb %bl, %al
    andb $0x0F, %al
    cmpb $9, %al
    ja 1f
    testb $2, %bh
    jz 2f
1:  addb $6, %cl
    orb $0x10, %ch
2:  cmpb $0x99, %bl
    ja 3f
    testb $1, %bh
    jz 4f
3:  addb $0x60, %cl
    orb $0x01, %ch
4:  call adjust_szp
    ret

das_model:
    movb %bl, %cl
    xorb %ch, %ch
    movb %bl, %al
    andb $0x0F, %al
    cmpb $9, %al
    ja 1f
    testb $2, %bh
    jz 2f
1:  orb $0x10, %ch
    cmpb $6, %bl
    jae 5f
    orb $0x01, %ch
5:  testb $1, %bh
    jz 6f
    orb $0x01, %ch
6:  subb $6, %cl
2:  cmpb $0x99, %bl
    ja 3f
    testb $1, %bh
    jz 4f
3:  subb $0x60, %cl
    orb $0x01, %ch
4:  call adjust_szp
    ret

# Far CALL (direct and through memory) with RETF, and an interrupt with IRET, which brings the
# caller's flags back.
check_far:
    movb $0, far_mark
    lcall $0, $far_proc
    cmpb $1, far_mark
    jne 9f
    movw $far_proc, far_pointer
    movw $0, far_pointer + 2
    movw %sp, %dx
    lcall *far_pointer
    cmpw %sp, %dx
    jne 9f
    cmpb $2, far_mark
    jne 9f
    movw $interrupt_proc, 0x60 * 4
    movw $0, 0x60 * 4 + 2
    stc
    int $0x60
    jnc 9f
    cmpb $3, far_mark
    jne 9f
    cmpw %sp, %dx
    jne 9f
    clc
    ret
9:  stc
    ret
far_proc:
    incb far_mark
    lret
interrupt_proc:
    incb far_mark
    clc
    iret

# LOOP counts CX down to 0, JCXZ jumps with CX 0 only, LOOPNZ stops when ZF is set.
check_loop:
    movw $5, %cx
    xorw %ax, %ax
1:  incw %ax
    loop 1b
    cmpw $5, %ax
    jne 9f
    testw %cx, %cx
    jnz 9f
    jcxz 2f
    jmp 9f
2:  incw %cx
    jcxz 9f
    movw $10, %cx
    xorw %ax, %ax
3:  incw %ax
    cmpw $4, %ax
    loopnz 3b
    cmpw $4, %ax
    jne 9f
    cmpw $6, %cx
    jne 9f
    clc
    ret
9:  stc
    ret

# ---- the disk ----

# AX = a sector number of the boot drive to CH, CL (cylinder, sector) and DH (head).
lba_to_chs:
    push %ax
    push %bx
    xorw %dx, %dx
    movb spt, %bl
    xorb %bh, %bh
    divw %bx
    incw %dx
    movw %dx, %cx
    xorw %dx, %dx
    movb heads, %bl
    divw %bx
    movb %dl, %dh
    movb %al, %ch
    andb $3, %ah
    rorb $1, %ah
    rorb $1, %ah
    orb %ah, %cl
    pop %bx
    pop %ax
    ret

# Reads the test sectors in one call (across a track on the floppy), then writes a sector and reads it
# back.
disk_checks:
    movb boot_drive, %dl
    movb $0x08, %ah
    int $0x13
    jc 8f
    movb %cl, %al
    andb $0x3F, %al
    movb %al, spt
    movb %dh, %al
    incb %al
    movb %al, heads

    movw $msg_track, %si
    call puts
    movw $TEST_SECTOR, %ax
    call lba_to_chs
    movb boot_drive, %dl
    movw $BUFFER, %bx
    movw $0x0204, %ax
    int $0x13
    jc 7f
    cmpb $4, %al
    jne 7f
    movw $BUFFER, %di
    movb $TEST_SECTOR, %al
1:  movw $512, %cx
    repe scasb
    jne 7f
    incb %al
    cmpb $TEST_SECTOR + 4, %al
    jb 1b
    movw $msg_ok, %si
    jmp 6f
7:  movw $msg_failed, %si
6:  call puts

    movw $msg_write, %si
    call puts
    movw $BUFFER, %di
    xorw %cx, %cx
2:  movb %cl, %al
    xorb $0x5A, %al
    stosb
    incw %cx
    cmpw $512, %cx
    jb 2b
    movw $WRITE_SECTOR, %ax
    call lba_to_chs
    movb boot_drive, %dl
    movw $BUFFER, %bx
    movw $0x0301, %ax
    int $0x13
    jc 7f
    movw $WRITE_SECTOR, %ax
    call lba_to_chs
    movb boot_drive, %dl
    movw $BUFFER2, %bx
    movw $0x0201, %ax
    int $0x13
    jc 7f
    movw $BUFFER, %si
    movw $BUFFER2, %di
    movw $512, %cx
    repe cmpsb
    jne 7f
    movw $msg_ok, %si
    jmp 6f
7:  movw $msg_failed, %si
6:  call puts
    ret
8:  movw $msg_nogeometry, %si
    call puts
    ret

show_time:
    movw $msg_time, %si
    call puts
    movb $0x02, %ah
    int $0x1A
    movb %ch, %al
    call print_hex8
    movb $':', %al
    call putc
    movb %cl, %al
    call print_hex8
    movb $':', %al
    call putc
    movb %dh, %al
    call print_hex8
    call newline
    ret

show_disk:
    movw $msg_disk, %si
    call puts
    movb $0x15, %ah
    movb $0x80, %dl
    int $0x13
    cmpb $0x03, %ah
    jne 1f
    movw %dx, %ax
    movw %cx, %dx
    call print_dec32
    movw $msg_sectors, %si
    call puts
    jmp 2f
1:  movw $msg_none, %si
    call puts
2:  movw $msg_drive, %si
    call puts
    movb boot_drive, %al
    call print_hex8
    call newline
    ret

# ---- data ----

msg_scroll:     .asciz "scroll line "
msg_lost:       .asciz "below the screen"
msg_banner:     .asciz "TARVELIN PC  -  our own 8086 test disk, no operating system"
msg_direct:     .asciz "this line went straight into the text page at B800"
msg_check:      .asciz "self-check: "
msg_track:      .asciz "track read: "
msg_write:      .asciz "sector write: "
msg_ok:         .asciz "ok\r"
msg_failed:     .asciz "failed\r"
msg_nogeometry: .asciz "no drive geometry\r"
msg_time:       .asciz "time: "
msg_disk:       .asciz "hard disk: "
msg_sectors:    .asciz " sectors\r"
msg_none:       .asciz "none\r"
msg_drive:      .asciz "boot drive: "
msg_keys:       .asciz "keys (Esc restarts): "

source:         .byte 0x41, 0x42, 0x43, 0x44
copied:         .byte 0, 0, 0, 0
faults:         .byte 0
far_mark:       .byte 0
old_divide:     .word 0, 0
far_pointer:    .word 0, 0
spt:            .byte 18
heads:          .byte 2
