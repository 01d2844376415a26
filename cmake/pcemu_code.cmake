# The PC emulator's 16-bit code (our BIOS services, our boot program and the tests' instruction
# corpus), assembled with GNU as for the 8086 and linked to flat binaries at their load addresses in
# <binary dir>/pcemu_code (TV_PCEMU_CODE_DIR; the files are TV_PCEMU_CODE); the target pcemu_code makes
# them. top is the source tree's root.
function(tv_pcemu_code top)
  find_program(TV_GNU_AS as REQUIRED)
  find_program(TV_GNU_LD ld REQUIRED)
  set(code_dir ${CMAKE_BINARY_DIR}/pcemu_code)
  set(bins)
  foreach(item "pcemu_bios;tools/tvcontent/asm/pcemu_bios.s;0x4000" "pcemu_boot;tools/tvcontent/asm/pcemu_boot.s;0x7C00"
               "pcemu_corpus;tests/modules/pcemu/pcemu_corpus.s;0x0")
    list(GET item 0 name)
    list(GET item 1 source)
    list(GET item 2 origin)
    set(obj ${code_dir}/${name}.o)
    set(bin ${code_dir}/${name}.bin)
    add_custom_command(
      OUTPUT ${bin}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${code_dir}
      COMMAND ${TV_GNU_AS} --32 -o ${obj} ${top}/${source}
      COMMAND ${TV_GNU_LD} -m elf_i386 -Ttext=${origin} --oformat=binary -o ${bin} ${obj}
      DEPENDS ${top}/${source}
      COMMENT "Assembling ${name}"
      VERBATIM)
    list(APPEND bins ${bin})
  endforeach()
  add_custom_target(pcemu_code DEPENDS ${bins})
  set(TV_PCEMU_CODE_DIR ${code_dir} PARENT_SCOPE)
  set(TV_PCEMU_CODE ${bins} PARENT_SCOPE)
endfunction()
