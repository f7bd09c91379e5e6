# Brimwick must load Playbook at start (so its registrars run) and find both
# libraries from its own folder; Playbook must bind its own symbols first.
find_program(READELF readelf REQUIRED)

execute_process(COMMAND ${READELF} -d ${BRIMWICK} OUTPUT_VARIABLE brimwick_dyn RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "readelf failed on ${BRIMWICK}")
endif()
if(NOT brimwick_dyn MATCHES "NEEDED[^\n]*\\[libPlaybook.so\\]")
  message(FATAL_ERROR "Brimwick does not load libPlaybook.so at start")
endif()
execute_process(COMMAND ldd ${BRIMWICK} OUTPUT_VARIABLE brimwick_ldd)
if(brimwick_ldd MATCHES "not found")
  message(FATAL_ERROR "Brimwick does not find its libraries:\n${brimwick_ldd}")
endif()
if(NOT brimwick_dyn MATCHES "(RUNPATH|RPATH)[^\n]*\\$ORIGIN")
  message(FATAL_ERROR "Brimwick has no $ORIGIN run path")
endif()

execute_process(COMMAND ${READELF} -d ${PLAYBOOK} OUTPUT_VARIABLE playbook_dyn)
if(NOT playbook_dyn MATCHES "SYMBOLIC")
  message(FATAL_ERROR "Playbook is not linked with -Bsymbolic")
endif()

execute_process(COMMAND ${READELF} --dyn-syms ${BRIMWICK} OUTPUT_VARIABLE brimwick_syms)
if(NOT brimwick_syms MATCHES " main\n")
  message(FATAL_ERROR "Brimwick does not export its symbols (-rdynamic)")
endif()
