/* A plug-in library as the program finds them: three text exports. Built
   without "Autor" when OHNE_AUTOR is defined. */
const char* dllVersion(void) { return "1.2"; }
const char* Bezeichnung(void) { return "Testpult"; }
#ifndef OHNE_AUTOR
const char* Autor(void) { return "Rovu-Team"; }
#endif
