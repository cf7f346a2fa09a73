# manual_page.cmake: writes the manual page for the install being made (included by the
# install script, where CMAKE_INSTALL_PREFIX is the prefix of this install): the version, the
# release date, and the data folder and the README where this install puts them.
# In: DRAVNOR_PAGE_SOURCE, DRAVNOR_PAGE (the page to write), DRAVNOR_DATA_DEST and
# DRAVNOR_DOC_DEST (under the prefix, or absolute), DRAVNOR_README_NAME (the README's name
# there), PROJECT_VERSION, DRAVNOR_RELEASE_DATE.

# A folder of the install as the page names it: absolute, and roff's escape character doubled.
function(dravnor_page_folder dest out_var)
  if(IS_ABSOLUTE "${dest}")
    set(path "${dest}")
  else()
    set(path "${CMAKE_INSTALL_PREFIX}/${dest}")
  endif()
  cmake_path(SET path NORMALIZE "${path}")
  string(REPLACE "\\" "\\e" path "${path}")
  set(${out_var} "${path}" PARENT_SCOPE)
endfunction()

dravnor_page_folder("${DRAVNOR_DATA_DEST}" DRAVNOR_PAGE_DATA_DIR)
dravnor_page_folder("${DRAVNOR_DOC_DEST}" DRAVNOR_PAGE_DOC_DIR)
configure_file("${DRAVNOR_PAGE_SOURCE}" "${DRAVNOR_PAGE}" @ONLY)
