/* The PLT and _init, which every start runs, placed just before the text (where the functions a
   run executes come first, cmake/hot_functions.txt) instead of after the last cold function; the
   rest of the default layout stays as it is. */
SECTIONS {
  .init : { KEEP (*(SORT_NONE(.init))) }
  .plt : { *(.plt) *(.iplt) }
} INSERT BEFORE .text;
