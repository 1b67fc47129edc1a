-- A new user-data file holds one settings row: Spanish, online check not yet chosen.
INSERT INTO T00_GENERAL (T00_Idioma, T00_ActOnline) VALUES ('C', -1);
