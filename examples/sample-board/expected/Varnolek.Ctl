C:\FILES\UPLOADS       10   Uploads
C:\FILES\SYSOP        100   Sysop_Utilities
C:\FILES\SOURCE        20   Source_Code_Library
D:\                    20   CD-ROM_Shareware_Disc
C:\FILES\NEW           10   New_Files_This_Week
C:\FILES\TEXT          10   Text_Files_and_Stories
E:\ARCHIVE\MODEMS    1500   Modem_Drivers
