/* Numbers that PiPL resources store little-endian: a four-character code as
   a DWORD whose high byte is its first character. */
#define VENDOR 0x3842494DL      /* '8BIM' */
#define KEY_KIND 0x6B696E64L    /* 'kind' */
#define KEY_NAME 0x6E616D65L    /* 'name' */
#define KEY_CATG 0x63617467L    /* 'catg' */
#define KEY_WX86 0x77783836L    /* 'wx86' */
#define KEY_8664 0x38363634L    /* '8664' */
#define KEY_FICI 0x66696369L    /* 'fici' */
#define KEY_VERS 0x76657273L    /* 'vers' */
#define KEY_MODE 0x6D6F6465L    /* 'mode' */
#define KEY_ENBL 0x656E626CL    /* 'enbl' */
#define KEY_PRTY 0x70727479L    /* 'prty' */
#define KEY_PNME 0x706E6D65L    /* 'pnme' */
#define KIND_FILTER 0x3842464DL /* '8BFM' */
/* Resource version 1, property-list version 0. */
#define PIPL_HEADER 1, 0L
/* One property header: vendor, key, id, data length. */
#define PROPERTY(key, length) VENDOR, key, 0L, length
