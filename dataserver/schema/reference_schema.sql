-- The reference-data file (KIRULEC.mdb), read only by the program: the limits of the years and
-- quarters accepted, the update address, the rates of each period, provinces, street types and
-- the municipalities of the home province. Declared types as in the user-data file. Names sort
-- in alphabetical order (collation ES: accents and letter case ignored, "ñ" after "n"), so the
-- pick lists ordered by name read as a user expects.

CREATE TABLE T00_GENERAL (
    T00_EJEMIN     SMALLINT,
    T00_PERMIN     SMALLINT,
    T00_EJEMAX     SMALLINT,
    T00_PERMAX     SMALLINT,
    T00_URLAct     TEXT,
    T00_BACKUP_TVC INTEGER
);

-- One row per rate period (year, quarter) and product; a period holds all six products.
CREATE TABLE T01_TIPOS (
    T01_EJERCICIO SMALLINT NOT NULL,
    T01_PERIODO   BYTE NOT NULL,
    T01_CODPROD   BYTE NOT NULL,
    T01_TIPIMP    DOUBLE NOT NULL,
    PRIMARY KEY (T01_EJERCICIO, T01_PERIODO, T01_CODPROD)
);

CREATE TABLE T02_PROVINCIAS (
    T02_PROID  SMALLINT PRIMARY KEY,
    T02_PROCAS TEXT COLLATE ES,
    T02_PROEUS TEXT COLLATE ES
);

CREATE TABLE T03_SIGLASVIA (
    T03_CODIGO TEXT PRIMARY KEY,
    T03_CAS    TEXT COLLATE ES,
    T03_EUS    TEXT COLLATE ES
);

CREATE TABLE T04_MUNICIPIOS (
    T04_CODMUN SMALLINT PRIMARY KEY,
    T04_NOMMUN TEXT COLLATE ES
);
